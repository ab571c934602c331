#include "app/SafeFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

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

} // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error, NewFileAccess access) {
    QSaveFile file(path);
    // A file that is there keeps its permissions: the save file copies them
    // onto the temporary file when it opens it.
    const bool replacing = QFileInfo::exists(path);
    // Unbuffered, so that a short write (a full disk, a size limit) shows up
    // here: a buffered save file can lose the rest of its buffer on a short
    // write and still commit the cut file over the old one. Writing on after
    // a short write brings out the system's reason.
    errno = 0;
    bool ok = false;
    {
        const OwnerOnlyCreation mask;
        ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    if (ok && !replacing)
        ok = file.setPermissions(permissionsFor(access));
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
        if (error) {
            *error = file.errorString();
            if ((error->isEmpty() || *error == QLatin1String("Unknown error")) && reason != 0)
                *error = qt_error_string(reason);
        }
        file.cancelWriting();
        return false;
    }
    return true;
}
