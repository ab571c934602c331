#pragma once

#include <QByteArray>
#include <QString>

// File names as the system gives them: bytes, most often UTF-8, but a file
// copied from an older disk may have a name in another encoding
// ("M\xfcller.pdf"). The program holds a name as text; each byte of the name
// that does not decode is kept in it as the character U+DC80 + byte (a lone
// low surrogate, which no decoded text holds), so that the text gives the
// same bytes back and the file it names can be opened and saved.

// The name the system's bytes make.
QString DecodeFileName(const QByteArray& native);

// The system's bytes of a name DecodeFileName made (or of any text).
QByteArray EncodeFileName(const QString& name);

// True when the name holds bytes that do not decode: only the system's own
// calls reach such a file, never one that takes the name as text.
bool HasUndecodedBytes(const QString& name);

// The name for the user to read: each undecoded byte shown as U+FFFD.
QString ReadableFileName(const QString& name);
