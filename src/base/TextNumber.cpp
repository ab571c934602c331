/*
 * Reads decimal numbers out of text and writes numbers as text, with the rounding to decimals
 * worked on decimal digits instead of the binary value. The functions share no state and may be
 * called in any order. The parser copies the characters it accepts into a buffer that strtod
 * converts. In the other direction printf supplies the significant digits, and helpers rewrite the
 * exponent, round the digit string or fit it to a picture.
 */
#include "base/TextNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace TextNumber {

double Val(QStringView text) {
    return Val(text, nullptr);
}

double Val(QStringView text, bool* overflow, bool* whole) {
    if (overflow)
        *overflow = false;
    // The characters Val looks through are skipped as the number is scanned.
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Called before and after each accepted character, so "1 234" reads as 1234. A carriage return
    // is not looked through and ends the number.
    auto skip = [&] {
        while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n'))
            ++i;
    };
    auto at = [&](char16_t c) { return i < n && text[i] == c; };
    auto digit = [&] { return i < n && text[i] >= u'0' && text[i] <= u'9'; };
    std::string num;
    skip();
    if (at(u'+') || at(u'-')) {
        num.push_back(char(text[i].unicode()));
        ++i;
    }
    bool digits = false, point = false;
    // A second point ends the number: "1.2.3" gives 1.2 and leaves i on the second point, so
    // *whole becomes false.
    for (skip(); digit() || (at(u'.') && !point); skip()) {
        point = point || text[i] == u'.';
        digits = digits || text[i] != u'.';
        num.push_back(char(text[i++].unicode()));
    }
    if (!digits) {
        if (whole) {
            // The scan starts over because a sign or point may already have been passed: blanks
            // alone reach the end, while "-" does not and is not whole.
            i = 0;
            skip();
            *whole = i == n;
        }
        return 0.0;
    }
    if (at(u'E') || at(u'e') || at(u'D') || at(u'd')) {
        // An exponent letter counts only with digits behind it. "5E+" gives 5, and i goes back to
        // the E so that the rest is seen as left over.
        const qsizetype mark = i;
        ++i;
        // strtod does not know D as an exponent mark, so both letters become "e".
        std::string exp = "e";
        skip();
        if (at(u'+') || at(u'-')) {
            exp.push_back(char(text[i].unicode()));
            ++i;
        }
        bool expDigits = false;
        for (skip(); digit(); skip()) {
            exp.push_back(char(text[i++].unicode()));
            expDigits = true;
        }
        if (expDigits)
            num += exp;
        else
            i = mark;
    }
    skip();
    if (whole)
        *whole = i == n;
    // The buffer holds only a sign, digits, a point and an exponent, so a result that is not
    // finite can only come from overflow.
    const double v = std::strtod(num.c_str(), nullptr);
    if (std::isfinite(v))
        return v;
    if (overflow)
        *overflow = true;
    return 0.0;
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    const double r = std::round(value);
    // Halving first makes the even neighbour the nearest one: 4.5 -> 2.25 -> 2 -> 4, and 5.5 ->
    // 2.75 -> 3 -> 6.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return r;
}

namespace {

// printf of one value into a text as long as it needs to be.
std::string printed(const char* format, int precision, double value) {
    // The first call writes nothing and returns the length; the second also writes the terminating
    // null, hence size() + 1.
    const int n = std::snprintf(nullptr, 0, format, precision, value);
    if (n <= 0)
        return {};
    std::string s(std::size_t(n), '\0');
    std::snprintf(s.data(), s.size() + 1, format, precision, value);
    return s;
}

// A value as its shortest decimal text of 15 significant digits, read back:
// 0.125 is then the tie it reads as, and not 0.12499999... of its binary form.
double decimalValue(double value) { return std::strtod(printed("%.*g", 15, value).c_str(), nullptr); }

} // namespace

double RoundHalfEven(double value, int decimals) {
    if (!std::isfinite(value) || decimals <= 0)
        return RoundHalfEven(value);
    const double scale = std::pow(10.0, decimals);
    // The product is read back through decimalValue as well, because multiplying can break a tie:
    // 1.015 * 100 is 101.49999999999999 in binary, reads back as 101.5 and rounds to 102, giving
    // 1.02 instead of 1.01.
    const double scaled = decimalValue(value) * scale;
    if (!std::isfinite(scaled))
        return value;
    return RoundHalfEven(decimalValue(scaled)) / scale;
}

namespace {

// printf %g with the given precision, exponent rewritten as E+xx.
QString generalText(double value, int precision) {
    // Also catches negative zero, which printf would write as "-0".
    if (value == 0.0)
        return QStringLiteral("0");
    QString t = QString::fromStdString(printed("%.*g", precision, value));
    const int e = t.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mantissa = t.left(e);
        QString exp = t.mid(e + 1);
        QChar sign = exp.at(0);
        QString digits = exp.mid(1);
        // At least two exponent digits stay: "1e+08" becomes "1E+08", and "1e+100" keeps all
        // three.
        while (digits.size() > 2 && digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        t = mantissa + QLatin1Char('E') + sign + digits;
    }
    return t;
}

// The digits of |value| x 10^decimals rounded to a whole number, worked on
// the value's 15 significant decimal digits so that any magnitude prints
// whole: 9E99 gives a 9 and 99 zeros. Ties go away from zero, or to the even
// neighbour when halfEven is set.
std::string scaledDigits(double value, int decimals, bool halfEven) {
    // "d.dddddddddddddde+X": 15 significant digits and the exponent.
    const std::string e = printed("%.*e", 14, std::fabs(value));
    // 12.345 at 2 decimals prints as "1.23450000000000e+01", so keep is 1 + 1 + 2 = 4: "1234" is
    // kept, the next digit 5 rounds it up, and the result is "1235".
    const std::size_t mark = e.find('e');
    std::string digits = e.substr(0, 1) + e.substr(2, mark - 2);
    const long exponent = std::strtol(e.c_str() + mark + 1, nullptr, 10);
    // Digits kept: those before the point of the scaled value.
    const long keep = exponent + 1 + decimals;
    if (keep >= long(digits.size()))
        return digits + std::string(std::size_t(keep) - digits.size(), '0');
    if (keep < 0)
        return "0";
    const char next = digits[std::size_t(keep)];
    std::string kept = digits.substr(0, std::size_t(keep));
    bool up = next > '5' || (next == '5' && !halfEven);
    if (next == '5' && halfEven) {
        // Only zeros after the 5 make a tie; with nothing kept, as for 0.5 at 0 decimals, the even
        // neighbour is 0.
        const bool tie = digits.find_first_not_of('0', std::size_t(keep) + 1) == std::string::npos;
        up = !tie || (!kept.empty() && (kept.back() - '0') % 2 == 1);
    }
    if (kept.empty())
        return up ? "1" : "0";
    if (up) {
        // The carry runs left through the nines: 9.995 at 2 decimals keeps "999", which turns to
        // "000" and gains a leading 1, "1000".
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    return kept;
}

} // namespace

QString SingleText(float value) { return generalText(double(value), 7); }

QString DoubleText(double value) { return generalText(value, 15); }

QString PrintedNumber(double value) {
    const QString t = DoubleText(value);
    return value < 0 ? t + QLatin1Char(' ') : QLatin1Char(' ') + t + QLatin1Char(' ');
}

QString PrintedSingle(float value) {
    const QString t = SingleText(value);
    return value < 0 ? t + QLatin1Char(' ') : QLatin1Char(' ') + t + QLatin1Char(' ');
}

QString Format(double value, const QString& picture) {
    if (!std::isfinite(value))
        return {};
    const int dot = picture.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? picture : picture.left(dot);
    const QString fracPart = dot < 0 ? QString() : picture.mid(dot + 1);
    const int minIntDigits = int(intPart.count(QLatin1Char('0')));
    const int decimals = int(fracPart.size());

    QString digits = QString::fromLatin1(scaledDigits(value, decimals, decimals == 0));
    const bool isZero = digits.count(QLatin1Char('0')) == digits.size();
    // Guarantees one digit before the point for the split below: 0.05 at 2 decimals arrives as "5"
    // and becomes "005".
    while (digits.size() < decimals + 1)
        digits.prepend(QLatin1Char('0'));
    QString whole = digits.left(digits.size() - decimals);
    const QString frac = digits.right(decimals);
    // Leading zeros of the whole part are shown only as the picture asks.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // A zero whole part shows only through a 0 in the picture: 0.5 gives ".50" in "#####.00" but
    // "0.50" in "0.00".
    if (whole == QLatin1String("0"))
        whole.clear();
    while (whole.size() < minIntDigits)
        whole.prepend(QLatin1Char('0'));
    QString out = whole;
    if (dot >= 0)
        out += QLatin1Char('.') + frac;
    // The sign depends on the rounded digits, so -0.001 in "0.00" gives "0.00" without a minus.
    if (value < 0 && !isZero)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString FormatDigits(const QString& digits, const QString& picture) {
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == QLatin1Char('0'))
        ++first;
    QString rest = digits.mid(first);
    QString out;
    // The leftmost place takes all digits still left, so none are lost when there are more digits
    // than places. Without a "#" this is -1 and only the literals come out.
    const qsizetype firstPlace = picture.indexOf(QLatin1Char('#'));
    for (qsizetype i = picture.size() - 1; i >= 0; --i) {
        const QChar c = picture[i];
        if (c != QLatin1Char('#')) {
            out.prepend(c);
        } else if (i == firstPlace) {
            out.prepend(rest);
            rest.clear();
        } else if (!rest.isEmpty()) {
            out.prepend(rest.back());
            rest.chop(1);
        }
    }
    return out;
}

// floor comes before the cast, which alone would cut toward zero: -0.5 gives "-1". The value must
// lie within the range of long long.
QString FloorText(double value) { return QString::number(static_cast<long long>(std::floor(value))); }

} // namespace TextNumber
