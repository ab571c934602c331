#pragma once

#include <QByteArray>
#include <QString>

// The data files are 8-bit Windows ANSI text (code page 1252). The five bytes
// that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// code points of the same value, so every byte decoded encodes back to itself.
namespace AnsiCodec {

QString decode(const QByteArray& bytes);
// Decodes n bytes into out, which has room for n characters.
void decodeInto(const char* bytes, qsizetype n, QChar* out);
// Characters the code page cannot hold become "?".
QByteArray encode(const QString& text);
// True when every character of text has a byte in the code page.
bool canEncode(const QString& text);

} // namespace AnsiCodec
