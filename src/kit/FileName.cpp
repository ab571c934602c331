#include "kit/FileName.h"

#include <QFile>

namespace {

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool IsEscape(QChar c) {
    return c.unicode() >= kFirstEscape && c.unicode() <= kLastEscape;
}

// The length of the well-formed UTF-8 sequence at bytes[i], or 0 when the
// byte does not begin one (a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF or a sequence cut short).
int SequenceLength(const QByteArray& bytes, qsizetype i) {
    const auto at = [&](qsizetype k) { return k < bytes.size() ? uchar(bytes[k]) : 0u; };
    const uint b0 = at(i);
    if (b0 < 0x80)
        return 1;
    int length = 0;
    uint low = 0x80, high = 0xBF; // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0)
            low = 0xA0;
        else if (b0 == 0xED)
            high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0)
            low = 0x90;
        else if (b0 == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    return length;
}

} // namespace

QString DecodeFileName(const QByteArray& native) {
    const QString plain = QFile::decodeName(native);
    if (QFile::encodeName(plain) == native && !HasUndecodedBytes(plain))
        return plain;
    QString out;
    out.reserve(native.size());
    for (qsizetype i = 0; i < native.size();) {
        const int n = SequenceLength(native, i);
        if (n == 0) {
            out += QChar(char16_t(kFirstEscape + (uchar(native[i]) - 0x80)));
            ++i;
            continue;
        }
        out += QString::fromUtf8(native.constData() + i, n);
        i += n;
    }
    return out;
}

QByteArray EncodeFileName(const QString& name) {
    if (!HasUndecodedBytes(name))
        return QFile::encodeName(name);
    QByteArray out;
    out.reserve(name.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !IsEscape(name[i]))
            continue;
        // A lone low surrogate only: one after a high surrogate is half of a
        // character, as a name from the system never holds in this range.
        if (i < name.size() && i > 0 && name[i - 1].isHighSurrogate())
            continue;
        out += QFile::encodeName(name.mid(start, i - start));
        if (i < name.size())
            out += char(0x80 + (name[i].unicode() - kFirstEscape));
        start = i + 1;
    }
    return out;
}

bool HasUndecodedBytes(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i)
        if (IsEscape(name[i]) && !(i > 0 && name[i - 1].isHighSurrogate()))
            return true;
    return false;
}

QString ReadableFileName(const QString& name) {
    if (!HasUndecodedBytes(name))
        return name;
    QString out = name;
    for (qsizetype i = 0; i < out.size(); ++i)
        if (IsEscape(out[i]) && !(i > 0 && out[i - 1].isHighSurrogate()))
            out[i] = QChar::ReplacementCharacter;
    return out;
}
