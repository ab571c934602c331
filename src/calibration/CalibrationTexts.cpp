/*
 * Supplies the calibration windows with numbers and texts derived from the paper type, the typed
 * entries and a stored calibration. The point count sets the length of the volumes, labels and
 * scores alike, so the same index means the same measured point in each. Checking an entry is kept
 * apart from wording its message. No state is held here; the coefficient accessors return
 * references into the caller's CalibrationState.
 */
#include "calibration/CalibrationTexts.h"

#include "base/TextNumber.h"

using platform::Icon;
using platform::Message;

int CalibrationPointCount(Paper paper) {
    return paper == Paper::Perio ? 5 : 6;
}

std::vector<double> CalibrationVolumes(Paper paper) {
    // Whole steps of the first volume; a quarter and a half are exact in
    // binary, so each volume is the number its two-decimal label reads.
    const double step = paper == Paper::Perio ? 0.25 : 0.5;
    std::vector<double> volumes;
    // Counting starts at 1 because the origin is not a measured point; CurveChart adds it itself.
    // Sialo ends at 6 * 0.5 = 3.0.
    for (int k = 1; k <= CalibrationPointCount(paper); ++k)
        volumes.push_back(k * step);
    return volumes;
}

QStringList CalibrationVolumeLabels(Paper paper) {
    QStringList labels;
    for (const double volume : CalibrationVolumes(paper))
        labels << TextNumber::Format(volume, QStringLiteral("0.00"));
    return labels;
}

std::vector<double> CalibrationScores(Paper paper, const QStringList& entries) {
    std::vector<double> scores;
    // Runs to the point count, not the entry count: a perio list of 4 entries gets 0 as its fifth
    // score, and surplus entries are ignored.
    for (int i = 0; i < CalibrationPointCount(paper); ++i)
        scores.push_back(i < entries.size() ? TextNumber::Val(entries.at(i)) : 0.0);
    return scores;
}

QString TrimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

ScoreEntryCheck CheckScoreEntry(const QString& text) {
    // Signs, decimal points and inner spaces are refused too, so "-5" and "1.5" stop here. An
    // empty text skips the loop.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return ScoreEntryCheck::InvalidCharacter;
    // Length counts leading zeros, so "0200" is refused here before its value is looked at.
    if (text.size() >= 4)
        return ScoreEntryCheck::TooManyCharacters;
    const double value = TextNumber::Val(text);
    if (value > 200 || value < 0)
        return ScoreEntryCheck::OutOfRange;
    return ScoreEntryCheck::Ok;
}

std::optional<Message> ScoreEntryMessage(const QString& text) {
    const QString title = QStringLiteral("Quorvatex Professional");
    switch (CheckScoreEntry(text)) {
    case ScoreEntryCheck::Ok:
        return std::nullopt;
    case ScoreEntryCheck::InvalidCharacter:
        return Message{QStringLiteral("Invalid Character(s) Entered in Quorvatex Score!"),
                       QStringLiteral("Invalid Information"), Icon::Information};
    case ScoreEntryCheck::TooManyCharacters:
        return Message{
            QStringLiteral("Too Many Characters Entered for Quorvatex Score!\r\nLength Cannot Exceed 3!"),
            title, Icon::Information};
    case ScoreEntryCheck::OutOfRange:
        return Message{
            QStringLiteral("Incorrect Range Specified in Quorvatex Score!\r\nMust Be Between 0 and 200!"),
            title, Icon::Information};
    }
    // Every enumerator returns inside the switch; this covers a value outside them.
    return std::nullopt;
}

Message MissingScoresMessage() {
    return Message{QStringLiteral("Cannot Calibrate - Missing Quorvatex Scores!"),
                   QStringLiteral("Quorvatex Professional Calibration!"), Icon::Information};
}

// The number of texts follows the stored array, not CalibrationPointCount.
QStringList StoredScoreTexts(const CalibrationState& calibration, Paper paper) {
    QStringList texts;
    if (paper == Paper::Perio)
        for (const float score : calibration.PerioCalScores)
            texts << TextNumber::SingleText(score);
    else
        for (const float score : calibration.SialoCalScores)
            texts << TextNumber::SingleText(score);
    return texts;
}

const std::array<float, 5>& StoredCoefficients(const CalibrationState& calibration, Paper paper) {
    return paper == Paper::Perio ? calibration.PerioCoefficients : calibration.SialoCoefficients;
}

// Writing through this reference changes the calibration itself, and the reference is valid only
// as long as that object lives.
std::array<float, 5>& StoredCoefficients(CalibrationState& calibration, Paper paper) {
    return paper == Paper::Perio ? calibration.PerioCoefficients : calibration.SialoCoefficients;
}

std::array<float, 5>& SavedCoefficients(CalibrationState& calibration, Paper paper) {
    return paper == Paper::Perio ? calibration.PerioSavedCoefficients : calibration.SialoSavedCoefficients;
}

QString StoredCoefficientLine(const std::array<float, 5>& c) {
    // Formatting rounds to two decimals, and the trip back through a number drops trailing zeros:
    // 0.5 ends as "0.5", not ".50".
    auto rounded = [](float value) {
        return TextNumber::DoubleText(
            TextNumber::Val(TextNumber::Format(double(value), QStringLiteral("#####.00"))));
    };
    return QStringLiteral("a0=   ") + rounded(c[0]) + QStringLiteral("   a1= ") + rounded(c[1]) +
           QStringLiteral("   a2= ") + rounded(c[2]) + QStringLiteral("   a3= ") + rounded(c[3]) +
           QStringLiteral("   a4= ") + rounded(c[4]);
}

QString FittedCoefficientLine(const std::array<float, 5>& c) {
    QString line;
    // The label digit is the character code of '0' plus k, which works because k stays a single
    // digit. Unlike StoredCoefficientLine, trailing zeros stay.
    for (int k = 0; k < 5; ++k)
        line += QStringLiteral("a") + QChar(QLatin1Char('0').unicode() + k) + QStringLiteral("=   ") +
                TextNumber::Format(double(c[std::size_t(k)]), QStringLiteral("#####.00")) +
                QStringLiteral("  ");
    return line;
}

CurveChartRows CurveChart(Paper paper, const QStringList& entries) {
    CurveChartRows rows;
    // The origin goes first in both lists to keep them aligned, giving 6 rows for perio and 7 for
    // sialo.
    rows.labels << QStringLiteral("0") << CalibrationVolumeLabels(paper);
    rows.values.push_back(0.0);
    for (const double score : CalibrationScores(paper, entries))
        rows.values.push_back(score);
    return rows;
}
