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
