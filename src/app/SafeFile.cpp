#include "app/SafeFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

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

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error, NewFileAccess access) {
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
