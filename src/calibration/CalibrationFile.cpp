#include "calibration/CalibrationFile.h"

#include "kit/SafeFile.h"

#include "base/TextNumber.h"
#include "calibration/CurveQuality.h"
#include "kit/AnsiCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace {

// A file holds at most this many lines; the sialo file uses all of them.
constexpr int MaxLines = 15;

constexpr int CoefficientLine = 2; // a0/b0; a1..a4 follow
constexpr int ScoreLine = 10;      // ps0/ss0; the others follow

int scoreCount(Paper paper) {
    return paper == Paper::Perio ? 5 : 6;
}

// The keys as written; the reader never looks at them.
constexpr std::array<const char*, 5> PerioCoefficientKeys = {"a0 = ", "a1 = ", "a2 = ", "a3 = ", "a4 = "};
constexpr std::array<const char*, 5> SialoCoefficientKeys = {"b0 = ", "b1 = ", "b2 = ", "b3 = ", "b4 = "};
constexpr std::array<const char*, 6> PerioScoreKeys = {"ps0 = ", "ps1 = ", "ps2 = ", "ps3 = ", "ps4 = ", ""};
constexpr std::array<const char*, 6> SialoScoreKeys = {
    "ss0 = ", "ss1 = ", "ss2 = ", "ss3 = ", "ss4 = ", "ss5 = "};

QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// The value of a text as a single-precision number; false when it lies
// beyond what single precision can hold.
bool singleValue(const QString& text, float& out) {
    bool overflow = false;
    const double v = TextNumber::Val(text, &overflow);
    if (overflow || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return false;
    out = float(v);
    return true;
}

// The text of a coefficient's value as read. Builds that wrote the number
// through the desktop's language left a decimal comma in the files of a
// German or French desktop ("-0,03969375", "1,5E-07"). The writer never
// groups digits, so a value with one comma and no point can only hold a
// decimal comma; it reads as written with a point.
QString coefficientText(QString text) {
    if (text.count(QLatin1Char(',')) == 1 && !text.contains(QLatin1Char('.')))
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

// The number field of a coefficient line: the sign position, the value, one
// blank after it.
QString numberField(float value) {
    const QString text = TextNumber::SingleText(value);
    return value < 0 ? text + QLatin1Char(' ') : QLatin1Char(' ') + text + QLatin1Char(' ');
}

const std::array<float, 5>& coefficientsOf(const CalibrationState& c, Paper paper) {
    return paper == Paper::Perio ? c.PerioCoefficients : c.SialoCoefficients;
}

template <int Rows> void buildTable(LookupTable<Rows>& table, const std::array<float, 5>& c, Paper paper) {
    int r = 1;
    for (const double x : LookupTableVolumes(paper)) {
        const double y = StandardCurveScore(c, x);
        table.volume[size_t(r)] = float(x);
        const double score = TextNumber::RoundHalfEven(y);
        // A curve far out of range keeps its sign as an infinite score.
        table.score[size_t(r)] = std::fabs(score) > double(std::numeric_limits<float>::max())
                                     ? std::copysign(std::numeric_limits<float>::infinity(), float(score))
                                     : float(score);
        ++r;
    }
}

} // namespace

QString CalibrationFileName(Paper paper) {
    return paper == Paper::Perio ? QStringLiteral("PerioCal.ini") : QStringLiteral("SialoCal.ini");
}

QStringList CalibrationFileLines(const QByteArray& bytes) {
    const QString text = AnsiCodec::decode(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) != QLatin1Char('\r'))
            continue;
        lines.append(trimSpaces(text.mid(start, i - start)));
        if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(trimSpaces(text.mid(start)));
    return lines;
}

bool LooksLikeCalibrationFile(const QByteArray& head) {
    // Only the first lines matter; a calibration file is a few hundred bytes.
    const QStringList lines = CalibrationFileLines(head.left(4096));
    if (!lines.isEmpty() && lines.at(0).compare(QLatin1String("[Coefficients]"), Qt::CaseInsensitive) == 0)
        return true;
    if (lines.size() < CoefficientLine)
        return false;
    const QString first = lines.at(CoefficientLine - 1).simplified();
    return first.startsWith(QLatin1String("a0 ="), Qt::CaseInsensitive) ||
           first.startsWith(QLatin1String("b0 ="), Qt::CaseInsensitive);
}

bool ParseCalibrationFile(const QByteArray& bytes, Paper paper, CalibrationValues& values) {
    const QStringList lines = CalibrationFileLines(bytes);
    if (lines.size() > MaxLines)
        return false;
    auto line = [&](int number) { return number <= lines.size() ? lines.at(number - 1) : QString(); };

    CalibrationValues read;
    // Coefficient lines: the value follows the five characters "a0 = ".
    for (int k = 0; k < 5; ++k)
        if (!singleValue(coefficientText(line(CoefficientLine + k).mid(5)), read.coefficients[size_t(k)]))
            return false;
    // Score lines: the value follows the six characters "ps0 = ".
    for (int k = 0; k < scoreCount(paper); ++k)
        if (!singleValue(line(ScoreLine + k).mid(6), read.scores[size_t(k)]))
            return false;
    values = read;
    return true;
}

QStringList CalibrationFilePlaces(const AppState& state, Paper paper) {
    QStringList places{CalibrationFilePath(state, paper)};
    // An installed program reads the calibration shipped in its folder while
    // the user has none of their own.
    if (!state.FilesBesideProgram && !QFileInfo(places[0]).isFile())
        places << state.AppDir + CalibrationFileName(paper);
    return places;
}

void ReadCalibrationFile(AppState& state, Paper paper) {
    CalibrationState& c = state.Calibration;
    bool& calibrated = paper == Paper::Perio ? c.PerioCalibrated : c.SialoCalibrated;

    // A file that is not there, cannot be read or cannot be used all leave
    // the paper uncalibrated with its values as they were.
    calibrated = false;
    const QString path = CalibrationFilePlaces(state, paper).constLast();
    if (!QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    file.close();

    CalibrationValues values;
    if (!ParseCalibrationFile(bytes, paper, values))
        return;
    if (paper == Paper::Perio) {
        c.PerioCoefficients = values.coefficients;
        c.PerioSavedCoefficients = values.coefficients;
        std::copy_n(values.scores.begin(), c.PerioCalScores.size(), c.PerioCalScores.begin());
    } else {
        c.SialoCoefficients = values.coefficients;
        c.SialoSavedCoefficients = values.coefficients;
        c.SialoCalScores = values.scores;
    }
    calibrated = true;
}

void BuildLookupTable(AppState& state, Paper paper) {
    CalibrationState& c = state.Calibration;
    if (paper == Paper::Perio) {
        if (c.PerioCalibrated)
            buildTable(c.PerioTable, c.PerioCoefficients, Paper::Perio);
    } else {
        if (c.SialoCalibrated)
            buildTable(c.SialoTable, c.SialoCoefficients, Paper::Sialo);
    }
}

void BuildLookupTable(CalibrationState& calibration, Paper paper, const std::array<float, 5>& c) {
    if (paper == Paper::Perio)
        buildTable(calibration.PerioTable, c, Paper::Perio);
    else
        buildTable(calibration.SialoTable, c, Paper::Sialo);
}

QByteArray CalibrationFileBytes(const AppState& state, Paper paper, const QStringList& scoreTexts) {
    const QString crlf = QStringLiteral("\r\n");
    const std::array<float, 5>& c = coefficientsOf(state.Calibration, paper);

    QString text = QStringLiteral("[Coefficients]") + crlf;
    for (int k = 0; k < 5; ++k)
        text += QLatin1String(paper == Paper::Perio ? PerioCoefficientKeys[size_t(k)]
                                                    : SialoCoefficientKeys[size_t(k)]) +
                numberField(c[size_t(k)]) + crlf;
    // A lone CR and then an empty line: the reader sees two empty lines.
    text += QStringLiteral("\r\r\n");
    text += QStringLiteral("[Scores]") + crlf;
    for (int k = 0; k < scoreCount(paper); ++k) {
        const QString score = k < scoreTexts.size() ? scoreTexts.at(k) : QString();
        text += QLatin1String(paper == Paper::Perio ? PerioScoreKeys[size_t(k)] : SialoScoreKeys[size_t(k)]) +
                score + crlf;
    }
    return AnsiCodec::encode(text);
}

QString CalibrationFilePath(const AppState& state, Paper paper) {
    return (state.FilesBesideProgram ? state.AppDir : state.UserDataDir) + CalibrationFileName(paper);
}

bool WriteCalibrationFile(const AppState& state, Paper paper, const QStringList& scoreTexts, QString* error) {
    // The user's data folder is made on the first save; the application
    // folder of a portable program is never made here.
    if (!state.FilesBesideProgram)
        QDir().mkpath(state.UserDataDir);
    return WriteFileAtomically(CalibrationFilePath(state, paper), CalibrationFileBytes(state, paper, scoreTexts), error,
                               NewFileAccess::ReadableByAll);
}
