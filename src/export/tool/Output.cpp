#include "export/tool/Output.h"

#include <QFileInfo>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads into buffer from fd, retrying after a signal; the bytes read, 0 at
// the end, -1 on an error.
ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// A regular file opened for reading; -1 when there is none. O_NONBLOCK: a
// pipe put in the file's place in between does not hold the tool up; fstat
// then tells it is not a regular file.
int OpenRegular(const QByteArray& nativePath) {
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The folder part of a path ("." for a bare name).
QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 0 ? path.left(slash) : slash == 0 ? QByteArray("/") : QByteArray(".");
}

// The temporary files to remove on an interruption, each a fixed buffer a
// signal handler can read without taking a lock.
constexpr std::size_t Slots = 4;
constexpr std::size_t PathRoom = 4096;
struct Slot {
    std::atomic<bool> used{false};
    char path[PathRoom] = {};
};
std::array<Slot, Slots> removals;

extern "C" void RemoveAndEnd(int signal) {
    for (Slot& slot : removals)
        if (slot.used.load())
            ::unlink(slot.path);
    // Ended as the signal ends a process, so that a shell sees why.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

QByteArray HeadOfRegularFile(const QByteArray& nativePath, qint64 size) {
    const int fd = OpenRegular(nativePath);
    if (fd < 0)
        return {};
    QByteArray head(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ReadSome(fd, head.data() + done, std::size_t(size - done));
        if (n <= 0)
            break;
        done += n;
    }
    head.truncate(done);
    ::close(fd);
    return head;
}

QByteArray PatientFileHead(const QByteArray& nativePath) {
    const int fd = OpenRegular(nativePath);
    if (fd < 0)
        return {};
    // The first item as the patient file reader takes it: blanks and line
    // breaks before it skipped; a quoted one runs to the next double quote,
    // another to the next comma or line end.
    enum class State { Before, Quoted, Plain, After } state = State::Before;
    QByteArray rest;
    constexpr std::size_t Chunk = 1 << 16;
    std::unique_ptr<char[]> chunk(new char[Chunk]);
    for (;;) {
        const ssize_t n = ReadSome(fd, chunk.get(), Chunk);
        if (n <= 0)
            break;
        const char* p = chunk.get();
        const char* const end = p + n;
        if (state == State::After) {
            rest.append(p, std::min<qsizetype>(n, 4096 - rest.size()));
        }
        while (state != State::After && p != end) {
            const char c = *p;
            switch (state) {
            case State::Before:
                if (c == '"')
                    state = State::Quoted;
                else if (c != ' ' && c != '\r' && c != '\n') {
                    state = State::Plain;
                    continue; // the character belongs to the item
                }
                break;
            case State::Quoted:
                if (c == '"')
                    state = State::After;
                break;
            case State::Plain:
                if (c == ',' || c == '\r' || c == '\n') {
                    state = State::After;
                    continue; // what ends the item follows it
                }
                break;
            case State::After:
                break;
            }
            ++p;
        }
        if (state == State::After && rest.isEmpty())
            rest.append(p, std::min<qsizetype>(end - p, 4096));
        if (state == State::After && rest.size() >= 4096)
            break;
    }
    ::close(fd);
    // A file that ends inside its first item is cut; the reader says so too.
    return state == State::After ? QByteArray("\"\"") + rest : QByteArray();
}

bool WrittenInPlace(const QByteArray& nativePath) {
    struct stat st {};
    return ::stat(nativePath.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

QString TargetProblem(const QByteArray& nativePath) {
    struct stat st {};
    if (::stat(nativePath.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return QStringLiteral("it is a folder; name a file in it");
        if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
            return QStringLiteral("it is read-only (mode %1); it is not replaced")
                .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
        return {};
    }
    const QByteArray folder = FolderOf(nativePath);
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QStringLiteral("there is no folder ") + QFile::decodeName(folder);
    return {};
}

QList<QByteArray> DatabaseCompanions(const QByteArray& nativePath) {
    QList<QByteArray> found;
    for (const char* ending : {"-journal", "-wal", "-shm"}) {
        const QByteArray name = nativePath + ending;
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0)
            found << name;
    }
    return found;
}

void InstallSignalCleanUp() {
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // A signal ignored by whoever started the tool (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

void RemoveOnSignal(const QByteArray& nativePath) {
    if (std::size_t(nativePath.size()) >= PathRoom)
        return;
    for (Slot& slot : removals)
        if (!slot.used.load()) {
            std::memcpy(slot.path, nativePath.constData(), std::size_t(nativePath.size()) + 1);
            slot.used.store(true);
            return;
        }
}

void KeepOnSignal(const QByteArray& nativePath) {
    for (Slot& slot : removals)
        if (slot.used.load() && nativePath == slot.path)
            slot.used.store(false);
}

FileBeside::FileBeside(const QByteArray& nativePath) : given_(nativePath), target_(nativePath) {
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
    if (!temp_.isEmpty() && !committed_) {
        ::unlink(temp_.constData());
        KeepOnSignal(temp_);
    }
}

bool FileBeside::fail(int reason) {
    if (errno_ == 0)
        errno_ = reason;
    return false;
}

bool FileBeside::open() {
    if (const QString problem = TargetProblem(target_); !problem.isEmpty()) {
        error_ = problem;
        return fail(EINVAL);
    }
    const qsizetype slash = target_.lastIndexOf('/');
    QByteArray name = (slash >= 0 ? target_.left(slash + 1) : QByteArray()) + ".quorvatex-export-XXXXXX";
    // No interruption between making the file and noting it for removal.
    sigset_t all, before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    const int fd = ::mkstemp(name.data());
    const int reason = errno;
    if (fd >= 0)
        RemoveOnSignal(name);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0)
        return fail(reason);
    temp_ = name;
    // Its owner's alone while it is built (as mkstemp makes it), whatever
    // mode it gets at the end.
    ::close(fd);
    return true;
}

QString FileBeside::path() const {
    return QFile::decodeName(temp_);
}

bool FileBeside::commit() {
    if (temp_.isEmpty() || errno_ != 0)
        return false;
    const int fd = ::open(temp_.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    // A replaced file keeps its mode; a new one stays its owner's alone.
    struct stat st {};
    bool ok = true;
    if (::stat(target_.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::fchmod(fd, st.st_mode & 07777) != 0)
        ok = fail(errno);
    if (ok && ::fsync(fd) != 0)
        ok = fail(errno);
    if (::close(fd) != 0 && ok && errno != EINTR)
        ok = fail(errno);
    if (!ok)
        return false;
    // What an earlier database left beside its name goes before the new one
    // takes the name, so the library never applies it to the new file.
    if (companions_) {
        // Beside the file, and beside a link to it, whose name a reader may
        // open it by.
        QList<QByteArray> stale = DatabaseCompanions(target_);
        if (given_ != target_)
            stale += DatabaseCompanions(given_);
        for (const QByteArray& name : stale) {
            if (::unlink(name.constData()) != 0 && errno != ENOENT) {
                error_ = QFile::decodeName(name) + QStringLiteral(", left by an earlier database, cannot be "
                                                                  "removed (") +
                         qt_error_string(errno) + QStringLiteral("); the earlier database is left as it was");
                return fail(EPERM);
            }
            companions_(name);
        }
    }
    if (::rename(temp_.constData(), target_.constData()) != 0)
        return fail(errno);
    committed_ = true;
    KeepOnSignal(temp_);
    // The new name itself made durable too.
    if (const int d = ::open(FolderOf(target_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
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
