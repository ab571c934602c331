#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Who may read a file that a write creates. A file that is replaced keeps the
// permissions it had.
enum class NewFileAccess {
    // Readable and writable by its owner only (0600): patient files and
    // exports hold health records.
    OwnerOnly,
    // Readable by everyone, writable by its owner (0644): calibrations.
    ReadableByAll,
};

// Replaces the whole file at path with bytes, or leaves the file that was
// there untouched: the bytes go to a temporary file in the same folder, which
// takes the file's place only when every byte was written. A new file gets the
// permissions of access; an existing one keeps its own. On failure error
// receives the system's reason and the result is false.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error,
                         NewFileAccess access = NewFileAccess::OwnerOnly);

// The same, readable and writable by its owner only, without waiting for the
// disk to hold the bytes: the file is replaced whole or not at all, but a
// power cut right after may leave the earlier file (or, on some file systems,
// an empty one). For a small file whose loss does no harm, written beside a
// file that WriteFileAtomically makes safe.
bool WriteFileAtomicallyUnsynced(const QString& path, const QByteArray& bytes, QString* error);

class QSaveFile;

// The same for a file written piece by piece: the pieces go to a temporary
// file in the same folder, which takes the file's place at commit() only when
// every piece was written. Destroying the writer without a commit, or a
// failed commit, leaves the file that was there untouched and no temporary
// file behind. A new file gets the permissions of access; a replaced one
// keeps its own.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path, NewFileAccess access = NewFileAccess::OwnerOnly);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Each returns false once anything failed; error() then gives the
    // system's reason.
    bool open();
    bool write(const char* data, qint64 size);
    bool commit();
    const QString& error() const { return error_; }

private:
    bool fail();
    QSaveFile* file_;
    NewFileAccess access_;
    QString error_;
    bool failed_ = false;
};

// What a file is on its device: two names of the same file (another spelling,
// a link) have the same identity.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file that nativePath names, following links; nullopt
// when there is none (no such file, no access).
std::optional<FileIdentity> IdentityOf(const QByteArray& nativePath);

// Why ReadRegularFile refused a file.
enum class ReadRefusal {
    None,
    Unreadable, // missing, no access, a read error
    NotRegular, // a folder, a pipe, a device, ...
    TooLarge,   // more than the limit
};

// Reads the whole file at nativePath (the file name's own bytes) into bytes,
// but only a regular file of at most limit bytes: anything else is refused
// before a byte of it is read, and opening it never waits (on a pipe without
// a writer, say). On refusal returns false with error saying why and refusal,
// when given, the kind.
bool ReadRegularFile(const QByteArray& nativePath, qint64 limit, QByteArray& bytes, QString& error,
                     ReadRefusal* refusal = nullptr);
