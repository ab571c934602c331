#pragma once

#include <QByteArray>
#include <QString>

// Replaces the whole file at path with bytes, or leaves the file that was
// there untouched: the bytes go to a temporary file in the same folder, which
// takes the file's place only when every byte was written. On failure error
// receives the system's reason and the result is false.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error);
