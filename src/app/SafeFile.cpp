#include "app/SafeFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace {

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

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk, a size limit) shows up
    // here: a buffered save file can lose the rest of its buffer on a short
    // write and still commit the cut file over the old one. Writing on after
    // a short write brings out the system's reason.
    errno = 0;
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qint64 done = 0; ok && done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        ok = n > 0;
        done += n;
    }
    if (ok)
        ok = file.commit();
    if (!ok) {
        // Where the temporary file cannot be made or take the file's place Qt
        // gives no reason of its own; the system's is still in errno.
        const int reason = errno;
        if (error)
            *error = Reason(file, reason);
        file.cancelWriting();
        return false;
    }
    return true;
}

AtomicFileWriter::AtomicFileWriter(const QString& path) : file_(new QSaveFile(path)) {}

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
    // A file that is there keeps its permissions (the save file copies them);
    // a new one is for its owner alone: exports hold health records.
    const bool replacing = QFileInfo::exists(file_->fileName());
    // Unbuffered for the same reason as above: a short write must show.
    errno = 0;
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    if (!replacing && !file_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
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
