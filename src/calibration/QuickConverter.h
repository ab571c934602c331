#pragma once

#include "kit/AppState.h"

#include <QString>

// The keypad logic of the quick score converter: the display holds "0" or
// one to three digits whose value is at most 200.
namespace QuickConverter {

// The display after the digit key d: a third digit can still be added to one
// or two characters, a lone "0" is replaced, and a digit that would take the
// value above 200 is refused (20 then 1 stays 20).
QString TypeDigit(const QString& display, int digit);

// The display after AC: the last digit removed; a single character becomes
// "0" (and the results are cleared, see ClearsResults).
QString DeleteLast(const QString& display);
// Whether AC on this display also clears the results.
bool DeleteClearsResults(const QString& display);

// What a key typed on the keyboard does, by its character code: c (99) and
// Ctrl+C (3) clear, a and A (97, 65) delete the last digit, 0..9 (48..57)
// type that digit; everything else, uppercase C among them, does nothing.
enum class KeyAction { None, Clear, DeleteLast, Digit };
KeyAction ActionForKey(int keyCode);

// The result texts for a conversion: "***" in both when no row matched (a
// negative volume), otherwise the volume as "0.00" and the thickness rounded
// down to a whole number.
struct ResultTexts {
    QString volume;
    QString thickness;
};
ResultTexts ResultsFor(double volume, double thickness);

// Converts the display for the chosen paper type.
ResultTexts Convert(const AppState& state, const QString& display, Paper paper);

} // namespace QuickConverter
