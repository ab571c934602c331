/*
 * Turns text into numbers and numbers into text through functions that share no state. Val reads
 * the longest number at the start of a text. RoundHalfEven sends ties to the even neighbour while
 * Format sends them away from zero, so the two can differ by one in the last place shown. When
 * decimals are asked for, both first pass the value through 15 significant digits, so that a tie
 * is judged on the decimal it reads as and not on its binary form.
 */
#include "app/TextNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace TextNumber {

double Val(const QString& text) {
    return Val(text, nullptr);
}

// Text without a leading number gives 0, as does a number too large for a double; only overflow
// tells the two apart. Blanks vanish even between digits, so "1 2" reads as 12.
double Val(const QString& text, bool* overflow) {
    if (overflow)
        *overflow = false;
    // Drop the characters Val looks through, then scan the longest number.
    std::string s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        // Any character outside ASCII becomes one that matches nothing below, so it ends the
        // number instead of being cut down to a byte that might look like a digit.
        s.push_back(c.unicode() < 128 ? char(c.unicode()) : '\x01');
    }
    size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        num.push_back(s[i++]);
    bool digits = false, point = false;
    while (i < s.size()) {
        if (s[i] >= '0' && s[i] <= '9') {
            num.push_back(s[i++]);
            digits = true;
        } else if (s[i] == '.' && !point) {
            num.push_back(s[i++]);
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    // The exponent counts only once a digit follows it: "2E" and "2E+" read as 2. D serves as E
    // and is rewritten, because strtod knows only e.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exp.push_back(s[j++]);
        bool expDigits = false;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            exp.push_back(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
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
    // Halving first finds the even neighbour: 2.5 gives 1.25, rounds to 1 and doubles to 2; 3.5
    // gives 1.75, then 2, then 4.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return r;
}

double RoundHalfEven(double value, int decimals) {
    if (!std::isfinite(value) || decimals <= 0)
        return RoundHalfEven(value);
    // The value as its shortest decimal text first, so that 0.125 is the tie
    // it reads as, and not 0.12499999... of its binary form.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    const double exact = std::strtod(buf, nullptr);
    const double scale = std::pow(10.0, decimals);
    const double scaled = exact * scale;
    if (!std::isfinite(scaled))
        return value;
    // The product needs the same cleaning: 1.005 * 100 comes out just under 100.5 and would
    // otherwise not be seen as a tie.
    std::snprintf(buf, sizeof buf, "%.15g", scaled);
    return RoundHalfEven(std::strtod(buf, nullptr)) / scale;
}

namespace {

// printf %g with the given precision, exponent rewritten as E+xx.
QString generalText(double value, int precision) {
    // Catches negative zero too, which printf would write as "-0".
    if (value == 0.0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    QString t = QString::fromLatin1(buf);
    const int e = t.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mantissa = t.left(e);
        QString exp = t.mid(e + 1);
        QChar sign = exp.at(0);
        QString digits = exp.mid(1);
        // Some C libraries write three exponent digits; leading zeros go until two digits are
        // left, so 1e+020 becomes 1E+20.
        while (digits.size() > 2 && digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        t = mantissa + QLatin1Char('E') + sign + digits;
    }
    return t;
}

} // namespace

QString SingleText(float value) { return generalText(double(value), 7); }

QString DoubleText(double value) { return generalText(value, 15); }

QString PrintedNumber(double value) {
    const QString t = DoubleText(value);
    // A number that is not negative gets a blank where the minus would stand, and both kinds end
    // in a blank: " 5 " and "-5 ".
    return value < 0 ? t + QLatin1Char(' ') : QLatin1Char(' ') + t + QLatin1Char(' ');
}

QString PrintedSingle(float value) {
    const QString t = SingleText(value);
    return value < 0 ? t + QLatin1Char(' ') : QLatin1Char(' ') + t + QLatin1Char(' ');
}

// Only the zeros before the point set the least number of whole digits, while each character after
// it is one decimal. With "0.00", 0.125 scales to 13, is padded to "013" and splits into "0" and
// "13", giving "0.13"; "#.00" gives ".13".
QString Format(double value, const QString& picture) {
    const int dot = picture.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? picture : picture.left(dot);
    const QString fracPart = dot < 0 ? QString() : picture.mid(dot + 1);
    const int minIntDigits = int(intPart.count(QLatin1Char('0')));
    const int decimals = int(fracPart.size());

    // Round half away from zero on the decimal value (15 significant digits
    // first, so 0.125 stays 0.125 and is not 0.12499999...).
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", std::fabs(value));
    const double exact = std::strtod(buf, nullptr);
    const double scale = std::pow(10.0, decimals);
    // The tiny addition lifts products that fall just short of a tie, such as 1.005 * 100.
    const double scaled = std::floor(exact * scale + 0.5 + 1e-9);
    std::snprintf(buf, sizeof buf, "%.0f", scaled);
    QString digits = QString::fromLatin1(buf);
    while (digits.size() < decimals + 1)
        digits.prepend(QLatin1Char('0'));
    QString whole = digits.left(digits.size() - decimals);
    const QString frac = digits.right(decimals);
    // Leading zeros of the whole part are shown only as the picture asks.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole == QLatin1String("0"))
        whole.clear();
    while (whole.size() < minIntDigits)
        whole.prepend(QLatin1Char('0'));
    QString out = whole;
    if (dot >= 0)
        out += QLatin1Char('.') + frac;
    // Tested after rounding, so -0.001 in "0.00" shows as "0.00" without a minus.
    const bool isZero = scaled == 0.0;
    if (value < 0 && !isZero)
        out.prepend(QLatin1Char('-'));
    return out;
}

// Fills the picture from the right, one digit for each #, and the leftmost # takes all digits
// still left. "0012345" in "##-###" gives "12-345", and "1234567" gives "1234-567". Other
// characters are copied even when the digits have run out, so "12" gives "-12".
QString FormatDigits(const QString& digits, const QString& picture) {
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == QLatin1Char('0'))
        ++first;
    QString rest = digits.mid(first);
    QString out;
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

// Rounds down and not toward zero: -1.5 gives "-2".
QString FloorText(double value) { return QString::number(static_cast<long long>(std::floor(value))); }

} // namespace TextNumber
