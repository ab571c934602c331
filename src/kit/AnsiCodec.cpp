#include "kit/AnsiCodec.h"

#include <array>
#include <unordered_map>

namespace AnsiCodec {
namespace {

// Code points of bytes 0x80..0x9F; bytes below 0x80 and from 0xA0 on are the
// code points of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const std::unordered_map<char16_t, char>& reverseTable() {
    static const std::unordered_map<char16_t, char> table = [] {
        std::unordered_map<char16_t, char> t;
        for (int i = 0; i < 32; ++i)
            t.emplace(kHigh[size_t(i)], char(0x80 + i));
        return t;
    }();
    return table;
}

bool encodeChar(char16_t c, char& out) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        out = char(c);
        return true;
    }
    const auto& t = reverseTable();
    const auto it = t.find(c);
    if (it == t.end())
        return false;
    out = it->second;
    return true;
}

} // namespace

QString decode(const QByteArray& bytes) {
    // Plain ASCII, the usual case, takes Qt's fast Latin-1 path.
    unsigned char any = 0;
    for (char c : bytes)
        any |= static_cast<unsigned char>(c);
    if (any < 0x80)
        return QString::fromLatin1(bytes);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

void decodeInto(const char* bytes, qsizetype n, QChar* out) {
    // Widen every byte first (a loop the compiler vectorises), then mend the
    // few bytes 0x80..0x9F, which are not the code points of their value.
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    char16_t* d = reinterpret_cast<char16_t*>(out);
    unsigned char any = 0;
    for (qsizetype i = 0; i < n; ++i) {
        any |= in[i];
        d[i] = in[i];
    }
    if (any < 0x80)
        return;
    for (qsizetype i = 0; i < n; ++i)
        if (in[i] >= 0x80 && in[i] < 0xA0)
            d[i] = kHigh[in[i] - 0x80];
}

QByteArray encode(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char c;
        d[i] = encodeChar(text[i].unicode(), c) ? c : '?';
    }
    return out;
}

bool canEncode(const QString& text) {
    char c;
    for (QChar ch : text)
        if (!encodeChar(ch.unicode(), c))
            return false;
    return true;
}

} // namespace AnsiCodec
