#pragma once

#include "app/SafeFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// The first bytes (at most size) of the regular file that nativePath names,
// following links; empty when there is none or it is not a regular file.
// Opening it never waits.
QByteArray HeadOfRegularFile(const QByteArray& nativePath, qint64 size);

// Whether an existing target is written in place: one that is there and is
// neither a regular file nor a folder (a named pipe, a device, /dev/fd/N).
bool WrittenInPlace(const QByteArray& nativePath);

// A whole file built under a temporary name beside its target (a regular
// file, through a link to one, or a new path) and renamed into its place at
// commit(): the target is replaced whole or not at all. The temporary file is
// its owner's alone, or has the mode of the file it replaces; it is removed
// unless committed.
class FileBeside {
public:
    explicit FileBeside(const QByteArray& nativePath);
    ~FileBeside();
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    // Makes the temporary file; false with error() on failure.
    bool open();
    // Its path, for the writer that fills it.
    QString path() const;
    // Makes the bytes durable and renames the file into the target's place.
    bool commit();
    QString error() const { return qt_error_string(errno_); }

private:
    QByteArray target_, temp_;
    int errno_ = 0;
    bool committed_ = false;
};

// Where the export goes: standard output; an existing file that is not a
// regular one (a named pipe, a device, /dev/fd/N), opened and written as it
// is; or a regular file (or a new path), replaced atomically once the whole
// export was written.
class Output {
public:
    // path empty: standard output. nativePath: the same path in the file
    // system's own bytes.
    Output(const QString& path, const QByteArray& nativePath);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Whether the target is replaced as a whole (a regular file or a new
    // path) rather than written in place.
    bool replaced() const { return file_ != nullptr; }

    bool write(const char* bytes, qint64 size);
    // Ends the output: commits a replaced file, closes one written in place.
    bool finish();
    // The system's reason of the first failure.
    QString error() const;

private:
    bool writeAll(int fd, const char* bytes, qint64 size);

    int fd_ = -1; // standard output or the file written in place
    bool ownFd_ = false;
    int errno_ = 0; // the first failure of a write in place
    std::unique_ptr<AtomicFileWriter> file_;
};
