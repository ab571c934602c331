#include "kit/SafeFile.h"

#include "kit/FileName.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Holds the process's file creation mask at owner-only while it lives, so
// that the temporary file is never readable by others, not even for the
// moment between its creation and the setting of its permissions.
class OwnerOnlyCreation {
public:
    OwnerOnlyCreation() : old_(::umask(077)) {}
    ~OwnerOnlyCreation() { ::umask(old_); }
    OwnerOnlyCreation(const OwnerOnlyCreation&) = delete;
    OwnerOnlyCreation& operator=(const OwnerOnlyCreation&) = delete;

private:
    mode_t old_;
};

QFileDevice::Permissions permissionsFor(NewFileAccess access) {
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (access == NewFileAccess::ReadableByAll)
        p |= QFileDevice::ReadGroup | QFileDevice::ReadOther;
    return p;
}

// The reason of a failed save file: Qt's, or where Qt gives none of its own
// (the temporary file cannot be made or take the file's place) the system's
// reason left in errno.
QString Reason(const QSaveFile& file, int systemReason) {
    QString reason = file.errorString();
    if ((reason.isEmpty() || reason == QLatin1String("Unknown error")) && systemReason != 0)
        reason = qt_error_string(systemReason);
    return reason;
}

} // namespace

namespace {

// WriteFileAtomically for a name that only the system's own calls reach (a
// byte of it does not decode): a temporary file beside it, written, flushed
// to the disk and renamed into its place, all by the name's bytes.
bool WriteByNativeName(const QByteArray& target, const QByteArray& bytes, QString* error,
                       NewFileAccess access) {
    auto fail = [&](int reason) {
        if (error)
            *error = qt_error_string(reason);
        return false;
    };
    struct stat existing {};
    const bool replacing = ::stat(target.constData(), &existing) == 0;
    QByteArray temp = target + ".XXXXXX";
    int fd = -1;
    {
        const OwnerOnlyCreation mask;
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
    }
    if (fd < 0)
        return fail(errno);
    const auto abandon = [&](int reason) {
        ::close(fd);
        ::unlink(temp.constData());
        return fail(reason);
    };
    const mode_t mode =
        replacing ? (existing.st_mode & 07777) : (access == NewFileAccess::ReadableByAll ? 0644 : 0600);
    if (::fchmod(fd, mode) != 0)
        return abandon(errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return abandon(n < 0 ? errno : ENOSPC);
        done += n;
    }
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int reason = errno;
        ::unlink(temp.constData());
        return fail(reason);
    }
    if (std::rename(temp.constData(), target.constData()) != 0) {
        const int reason = errno;
        ::unlink(temp.constData());
        return fail(reason);
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error, NewFileAccess access) {
    if (HasUndecodedBytes(path))
        return WriteByNativeName(EncodeFileName(path), bytes, error, access);
    AtomicFileWriter file(path, access);
    if (file.open() && file.write(bytes.constData(), bytes.size()) && file.commit())
        return true;
    if (error)
        *error = file.error();
    return false;
}

bool WriteFileAtomicallyUnsynced(const QString& path, const QByteArray& bytes, QString* error) {
    // A temporary file of the owner's alone in the same folder, put in the
    // file's place by one rename.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!file.open())
        return fail(file.errorString());
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return fail(file.errorString());
        done += n;
    }
    if (!file.flush())
        return fail(file.errorString());
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(qt_error_string(errno));
    file.setAutoRemove(false);
    return true;
}

AtomicFileWriter::AtomicFileWriter(const QString& path, NewFileAccess access)
    : file_(new QSaveFile(path)), access_(access) {}

AtomicFileWriter::~AtomicFileWriter() {
    file_->cancelWriting();
    delete file_;
}

bool AtomicFileWriter::fail() {
    const int reason = errno;
    if (!failed_)
        error_ = Reason(*file_, reason);
    failed_ = true;
    file_->cancelWriting();
    return false;
}

bool AtomicFileWriter::open() {
    // A file that is there keeps its permissions: the save file copies them
    // onto the temporary file when it opens it.
    const bool replacing = QFileInfo::exists(file_->fileName());
    // Unbuffered, so that a short write (a full disk, a size limit) shows up
    // here: a buffered save file can lose the rest of its buffer on a short
    // write and still commit the cut file over the old one. Writing on after
    // a short write brings out the system's reason.
    errno = 0;
    bool ok = false;
    {
        const OwnerOnlyCreation mask;
        ok = file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    if (!ok)
        return fail();
    if (!replacing && !file_->setPermissions(permissionsFor(access_)))
        return fail();
    return true;
}

bool AtomicFileWriter::write(const char* data, qint64 size) {
    if (failed_ || !file_->isOpen())
        return false;
    errno = 0;
    for (qint64 done = 0; done < size;) {
        const qint64 n = file_->write(data + done, size - done);
        if (n <= 0)
            return fail();
        done += n;
    }
    return true;
}

bool AtomicFileWriter::commit() {
    if (failed_ || !file_->isOpen())
        return false;
    errno = 0;
    return file_->commit() || fail();
}

std::optional<FileIdentity> IdentityOf(const QByteArray& nativePath) {
    struct stat st {};
    if (::stat(nativePath.constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool Refuse(QString& error, ReadRefusal* refusal, ReadRefusal kind, const QString& why) {
    error = why;
    if (refusal)
        *refusal = kind;
    return false;
}

} // namespace

bool ReadRegularFile(const QByteArray& nativePath, qint64 limit, QByteArray& bytes, QString& error,
                     ReadRefusal* refusal) {
    if (refusal)
        *refusal = ReadRefusal::None;
    // Without waiting: opening a named pipe for reading otherwise blocks until
    // some writer opens it. What was opened is then looked at, not the name,
    // so that nothing can be swapped in between.
    const Descriptor fd(::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return Refuse(error, refusal, ReadRefusal::Unreadable, qt_error_string(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return Refuse(error, refusal, ReadRefusal::Unreadable, qt_error_string(errno));
    if (S_ISDIR(st.st_mode))
        return Refuse(error, refusal, ReadRefusal::NotRegular, QStringLiteral("is a folder, not a file"));
    if (!S_ISREG(st.st_mode))
        return Refuse(error, refusal, ReadRefusal::NotRegular,
                      QStringLiteral("is not a regular file (a pipe, a device or the like)"));
    const auto tooLarge = [&] {
        const QString size = limit % (1 << 20) == 0 ? QStringLiteral("%1 MiB").arg(limit >> 20)
                                                    : QStringLiteral("%1 bytes").arg(limit);
        return Refuse(error, refusal, ReadRefusal::TooLarge,
                      QStringLiteral("is larger than ") + size +
                          QStringLiteral(", more than such a file can hold"));
    };
    if (st.st_size > limit)
        return tooLarge();
    // The file may still grow while it is read: at most one byte more than
    // the limit is read, which tells.
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit)
                return tooLarge();
            bytes.resize(std::min<qsizetype>(qsizetype(limit) + 1, done * 2 + 4096));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bytes.clear();
            return Refuse(error, refusal, ReadRefusal::Unreadable, qt_error_string(errno));
        }
        if (n == 0)
            break;
        done += n;
    }
    if (done > limit)
        return tooLarge();
    bytes.truncate(done);
    return true;
}
