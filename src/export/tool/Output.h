#pragma once

#include "kit/SafeFile.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// The first bytes (at most size) of the regular file that nativePath names,
// following links; empty when there is none or it is not a regular file.
// Opening it never waits.
QByteArray HeadOfRegularFile(const QByteArray& nativePath, qint64 size);

// The start of the regular file at nativePath as far as it tells whether the
// file is a patient file, however long its first field: the file's first
// item (the patient number) is read to its end, however far that is, and
// given back emptied ("") with the bytes that follow it (at most 4 KiB), so
// that LooksLikePatientFile reads it as it would the whole file. Empty when
// the file is not a regular one.
QByteArray PatientFileHead(const QByteArray& nativePath);

// Whether an existing target is written in place: one that is there and is
// neither a regular file nor a folder (a named pipe, a device, /dev/fd/N).
bool WrittenInPlace(const QByteArray& nativePath);

// Why a regular target (or a new path) cannot take an export, in the tool's
// own words, before anything is written: a folder in its place, a missing
// folder, a file its owner may not write (read-only); empty when it can.
QString TargetProblem(const QByteArray& nativePath);

// The files an SQLite database at nativePath keeps beside it (its rollback
// journal, write-ahead log and shared memory: "-journal", "-wal", "-shm")
// that are there. The library applies such a file to whatever database
// stands at that path, so one left by an earlier database would damage a new
// one put in its place.
QList<QByteArray> DatabaseCompanions(const QByteArray& nativePath);

// Removes the files named by RemoveOnSignal when the process is interrupted
// (SIGINT, SIGTERM, SIGHUP), then ends it as the signal would have. Installed
// once, before the first temporary file is made.
void InstallSignalCleanUp();
// A temporary file to remove should the process be interrupted; KeepOnSignal
// forgets it again (once renamed into its place or removed).
void RemoveOnSignal(const QByteArray& nativePath);
void KeepOnSignal(const QByteArray& nativePath);

// A whole file built under a temporary name beside its target (a regular
// file, through a link to one, or a new path) and renamed into its place at
// commit(): the target is replaced whole or not at all. The temporary file is
// its owner's alone while it is built and takes the mode of the file it
// replaces at commit; it is removed unless committed, and when the process
// is interrupted.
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
    // Removes the SQLite companions of the target (DatabaseCompanions) when
    // the file is committed; removed is told the name of each.
    void removeDatabaseCompanions(std::function<void(const QByteArray&)> removed) {
        companions_ = std::move(removed);
    }
    // Makes the bytes durable and renames the file into the target's place.
    bool commit();
    QString error() const { return error_.isEmpty() ? qt_error_string(errno_) : error_; }

private:
    bool fail(int reason);

    QByteArray given_, target_, temp_; // the path as given, the file it names, the file being built
    int errno_ = 0;
    QString error_;
    bool committed_ = false;
    std::function<void(const QByteArray&)> companions_;
};

// Where the export goes: standard output; an existing file that is not a
// regular one (a named pipe, a device, /dev/fd/N), opened and written as it
// is; or a regular file (or a new path), replaced atomically once the whole
// export was written (through a file without a name until then, where the
// system has them, so that nothing of it is left should the tool be
// stopped).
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
