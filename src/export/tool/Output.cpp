#include "export/tool/Output.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArray HeadOfRegularFile(const QByteArray& nativePath, qint64 size) {
    // O_NONBLOCK: a pipe put in the file's place in between does not hold
    // the tool up; fstat then tells it is not a regular file.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return {};
    QByteArray head;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        head.resize(size);
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd, head.data() + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        head.truncate(done);
    }
    ::close(fd);
    return head;
}

bool WrittenInPlace(const QByteArray& nativePath) {
    struct stat st {};
    return ::stat(nativePath.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

FileBeside::FileBeside(const QByteArray& nativePath) : target_(nativePath) {
    // A link to a file: the file it names is replaced, the link stays.
    struct stat st {};
    if (::lstat(nativePath.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        const QString path = QFile::decodeName(nativePath);
        const QFileInfo link(path);
        if (link.exists())
            target_ = QFile::encodeName(link.symLinkTarget());
    }
}

FileBeside::~FileBeside() {
    if (!temp_.isEmpty() && !committed_)
        ::unlink(temp_.constData());
}

bool FileBeside::open() {
    const qsizetype slash = target_.lastIndexOf('/');
    QByteArray name = (slash >= 0 ? target_.left(slash + 1) : QByteArray()) + ".quorvatex-export-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        errno_ = errno;
        return false;
    }
    temp_ = name;
    // A replaced file keeps its mode; a new one is its owner's alone, as
    // mkstemp makes it.
    struct stat st {};
    if (::stat(target_.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::fchmod(fd, st.st_mode & 07777) != 0)
        errno_ = errno;
    ::close(fd);
    return errno_ == 0;
}

QString FileBeside::path() const {
    return QFile::decodeName(temp_);
}

bool FileBeside::commit() {
    if (temp_.isEmpty() || errno_ != 0)
        return false;
    const int fd = ::open(temp_.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        errno_ = errno;
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    if (::rename(temp_.constData(), target_.constData()) != 0) {
        errno_ = errno;
        return false;
    }
    committed_ = true;
    // The new name itself made durable too.
    const qsizetype slash = target_.lastIndexOf('/');
    const QByteArray dir = slash > 0 ? target_.left(slash) : slash == 0 ? QByteArray("/") : QByteArray(".");
    if (const int d = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return true;
}

Output::Output(const QString& path, const QByteArray& nativePath) {
    if (path.isEmpty()) {
        fd_ = STDOUT_FILENO;
        return;
    }
    // A target that is there and is neither a regular file nor a folder is
    // written in place: replacing it would put a regular file where a pipe's
    // reader waits or where a device node stood. A folder goes the atomic way
    // and fails there.
    if (WrittenInPlace(nativePath)) {
        // No O_CREAT: should the node vanish in between, nothing is created
        // in its place. Opening a pipe waits for its reader, as a shell's
        // redirection does.
        fd_ = ::open(nativePath.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        ownFd_ = true;
        if (fd_ < 0)
            errno_ = errno;
        return;
    }
    file_ = std::make_unique<AtomicFileWriter>(path);
    file_->open();
}

Output::~Output() {
    if (ownFd_ && fd_ >= 0)
        ::close(fd_);
}

bool Output::writeAll(int fd, const char* bytes, qint64 size) {
    if (errno_ != 0 || fd < 0)
        return false;
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            errno_ = n < 0 ? errno : EIO;
            return false;
        }
        done += n;
    }
    return true;
}

bool Output::write(const char* bytes, qint64 size) {
    return file_ ? file_->write(bytes, size) : writeAll(fd_, bytes, size);
}

bool Output::finish() {
    if (file_)
        return file_->commit();
    if (errno_ != 0 || fd_ < 0)
        return false;
    if (ownFd_) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) {
            errno_ = errno;
            return false;
        }
    }
    return true;
}

QString Output::error() const {
    if (file_)
        return file_->error();
    return qt_error_string(errno_ != 0 ? errno_ : EBADF);
}
