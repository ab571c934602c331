#pragma once

#include <QString>
#include <QStringView>

// Number <-> text conversions shared by every part of the program. Nothing
// else formats or parses numbers by hand: every number that goes into or
// comes out of a file, an export, the clipboard or the database passes here.
// They never depend on the desktop's language: "." is always the decimal
// separator, whatever locale the C library or Qt was given at start.
namespace TextNumber {

// The longest leading decimal number of a text: optional sign, digits with at
// most one ".", optional exponent introduced by E or D. Blanks, tabs and line
// feeds anywhere are ignored. 0 when the text holds no number.
double Val(QStringView text);
// The same; a number too large for double precision (such as 1E400) gives 0
// and sets *overflow, which is cleared otherwise. *whole (when given) tells
// whether the number takes up the whole text, blanks aside; a text of blanks
// counts as whole.
double Val(QStringView text, bool* overflow, bool* whole = nullptr);

// Nearest whole number, ties to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);
// Rounded to the given number of decimals, ties to the even neighbour of the
// last decimal kept (0.125 -> 0.12, 0.135 -> 0.14 at 2 decimals).
double RoundHalfEven(double value, int decimals);

// Shortest decimal text of a single-precision value: at most 7 significant
// digits, "." as separator, "0" before the point below 1, exponent form
// "1.5E+08" / "1E-05" for very large or very small magnitudes.
QString SingleText(float value);
// The same for double precision with at most 15 significant digits.
QString DoubleText(double value);

// A number as printed in a print list: the sign position (a blank when not
// negative), the shortest text, then one blank.
QString PrintedNumber(double value);
// The same for a single-precision value (at most 7 significant digits).
QString PrintedSingle(float value);

// Formats a number with a picture of "0" (digit always shown), "#" (digit
// shown when significant) and at most one "." : "0.00", "000", "###",
// "#####.00". Rounds half away from zero at the last decimal shown, and half
// to even for a picture without decimals. Any finite value prints whole,
// however many digits it has.
QString Format(double value, const QString& picture);

// Writes a whole number, given as its decimal digits, into a picture of "#"
// digit places and literal characters, filling the places from the right.
// Leading zeros are not shown and unused places vanish; the literals stay;
// digits beyond the places go in front of the first place:
// "1234567" in "###-####" gives "123-4567", "0123456" gives "12-3456".
QString FormatDigits(const QString& digits, const QString& picture);

// The whole part of a value (rounded toward minus infinity) as decimal text.
QString FloorText(double value);

} // namespace TextNumber
