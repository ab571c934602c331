/*
 * Works on the display as plain text and keeps no state: the caller passes the text in and stores
 * what comes back. Convert parses it, has ConvertScore fill in volume and thickness, and leaves
 * the wording to ResultsFor.
 */
#include "calibration/QuickConverter.h"

#include "base/TextNumber.h"
#include "calibration/Conversion.h"

namespace QuickConverter {

QString TypeDigit(const QString& display, int digit) {
    // An empty display or one that already has three characters, such as "100", comes back
    // unchanged.
    if (display.size() < 1 || display.size() > 2 || digit < 0 || digit > 9)
        return display;
    // Dropping the lone "0" keeps leading zeros out: 0 then 5 gives "5", not "05".
    QString typed = display == QLatin1String("0") ? QString() : display;
    typed += QChar(QLatin1Char('0').unicode() + digit);
    return TextNumber::Val(typed) <= 200 ? typed : display;
}

QString DeleteLast(const QString& display) {
    if (DeleteClearsResults(display))
        return QStringLiteral("0");
    return display.left(display.size() - 1);
}

bool DeleteClearsResults(const QString& display) {
    // An empty display counts too, so DeleteLast cannot return an empty text.
    return display.size() <= 1;
}

KeyAction ActionForKey(int keyCode) {
    if (keyCode == 99 || keyCode == 3)
        return KeyAction::Clear;
    if (keyCode == 97 || keyCode == 65)
        return KeyAction::DeleteLast;
    if (keyCode >= 48 && keyCode <= 57)
        return KeyAction::Digit;
    return KeyAction::None;
}

ResultTexts ResultsFor(double volume, double thickness) {
    if (volume < 0)
        return {QStringLiteral("***"), QStringLiteral("***")};
    return {TextNumber::Format(volume, QStringLiteral("0.00")), TextNumber::FloorText(thickness)};
}

ResultTexts Convert(const AppState& state, const QString& display, Paper paper) {
    double volume = 0;
    double thickness = 0;
    ConvertScore(state, volume, thickness, TextNumber::Val(display), paper);
    return ResultsFor(volume, thickness);
}

} // namespace QuickConverter
