#include "base/TextNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

// Every number is read and written here with std::from_chars and
// std::to_chars, which always use "." and never look at the C library's
// locale. strtod and printf do: Qt sets that locale from the environment when
// the program starts, so on a German or French desktop they would read "1.5"
// as 1 and write "1,5".
namespace TextNumber {

namespace {

// The value of a number in the C form ("-1.5e+08", ".5", "5."). A value too
// large for double precision gives infinity with its sign, one too small to
// tell from 0 gives 0 with its sign.
double decimalNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Out of range one way or the other: the decimal exponent of the
        // first significant digit says which.
        const std::size_t e = text.find_first_of("eE");
        const std::string_view mantissa = text.substr(0, e);
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        const std::size_t first = mantissa.find_first_of("123456789");
        long long magnitude = first == std::string_view::npos ? 0
                              : first < point                  ? (long long)(point - first)
                                                                : -(long long)(first - point - 1);
        if (e != std::string_view::npos) {
            std::string_view exp = text.substr(e + 1);
            const bool down = !exp.empty() && exp.front() == '-';
            if (!exp.empty() && (exp.front() == '+' || exp.front() == '-'))
                exp.remove_prefix(1);
            long long n = 0;
            if (std::from_chars(exp.data(), exp.data() + exp.size(), n).ec == std::errc::result_out_of_range)
                n = 1LL << 40;
            magnitude += down ? -n : n;
        }
        value = magnitude > 0 ? HUGE_VAL : 0.0;
    } else if (error != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

} // namespace

double Val(QStringView text) {
    return Val(text, nullptr);
}

double Val(QStringView text, bool* overflow, bool* whole) {
    if (overflow)
        *overflow = false;
    // The characters Val looks through are skipped as the number is scanned.
    const qsizetype n = text.size();
    qsizetype i = 0;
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
    for (skip(); digit() || (at(u'.') && !point); skip()) {
        point = point || text[i] == u'.';
        digits = digits || text[i] != u'.';
        num.push_back(char(text[i++].unicode()));
    }
    if (!digits) {
        if (whole) {
            i = 0;
            skip();
            *whole = i == n;
        }
        return 0.0;
    }
    if (at(u'E') || at(u'e') || at(u'D') || at(u'd')) {
        const qsizetype mark = i;
        ++i;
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
    const double v = decimalNumber(num);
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

// One value as text in the given form (general: as printf's %g, scientific:
// as %e) with the given precision, in the C form whatever the locale.
std::string printed(std::chars_format form, int precision, double value) {
    // Enough for any double: 17 digits, sign, point, exponent; longer only
    // for a large precision, which the callers never ask for.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, form, precision);
    if (error != std::errc())
        return {};
    return std::string(buffer, end);
}

// A value as its shortest decimal text of 15 significant digits, read back:
// 0.125 is then the tie it reads as, and not 0.12499999... of its binary form.
double decimalValue(double value) { return decimalNumber(printed(std::chars_format::general, 15, value)); }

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

// General notation (as printf %g) with the given precision, exponent
// rewritten as E+xx.
QString generalText(double value, int precision) {
    if (value == 0.0)
        return QStringLiteral("0");
    QString t = QString::fromStdString(printed(std::chars_format::general, precision, value));
    const int e = t.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mantissa = t.left(e);
        QString exp = t.mid(e + 1);
        QChar sign = exp.at(0);
        QString digits = exp.mid(1);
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
    const std::string e = printed(std::chars_format::scientific, 14, std::fabs(value));
    const std::size_t mark = e.find('e');
    std::string digits = e.substr(0, 1) + e.substr(2, mark - 2);
    // The exponent's sign, then its digits.
    long exponent = 0;
    std::from_chars(e.data() + mark + 2, e.data() + e.size(), exponent);
    if (e[mark + 1] == '-')
        exponent = -exponent;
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
        const bool tie = digits.find_first_not_of('0', std::size_t(keep) + 1) == std::string::npos;
        up = !tie || (!kept.empty() && (kept.back() - '0') % 2 == 1);
    }
    if (kept.empty())
        return up ? "1" : "0";
    if (up) {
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
