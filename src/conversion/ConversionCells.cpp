#include "conversion/ConversionCells.h"

#include "app/TextNumber.h"
#include "calibration/Conversion.h"
#include "entry/ScoreBands.h"

QString PaperKind(Paper paper) {
    return paper == Paper::Perio ? QStringLiteral("PERIO") : QStringLiteral("SIALO");
}

namespace {
ConversionCells convert(const AppState& state, Paper paper, double score, const QString& scoreText) {
    ConversionCells c;
    if (score == 0)
        return c;
    double volume = 0;
    double thickness = 0;
    ConvertScore(state, volume, thickness, score, PaperKind(paper));
    c.score = scoreText;
    if (volume < 0) {
        c.volume = c.thickness = QStringLiteral("***");
        c.exceedsCurve = true;
    } else {
        c.volume = TextNumber::Format(volume, QStringLiteral("0.00"));
        c.thickness = TextNumber::FloorText(thickness);
    }
    return c;
}
} // namespace

ConversionCells FormatConversion(const AppState& state, Paper paper, double score) {
    return convert(state, paper, score, TextNumber::DoubleText(score));
}

ConversionCells FormatStoredConversion(const AppState& state, Paper paper, const QString& stored) {
    return convert(state, paper, TextNumber::Val(stored), stored);
}

QChar ScoreBandCode(Paper paper, double score) {
    // Whole scores only reach the bands; a stored field such as "9E99" must
    // not be forced into an int.
    if (!(score >= 1 && score <= MaxScore))
        return QLatin1Char('0');
    const int s = static_cast<int>(score);
    return paper == Paper::Perio ? PerioBandCode(s) : SialoBandCode(s);
}

SiteConversion ToothSiteConversion(const AppState& state, int tooth, int visit, int site) {
    const QString field = state.Patient.PerioData[tooth][visit].mid(4 * site + 4, 4);
    const double x = TextNumber::Val(field);
    return {FormatStoredConversion(state, Paper::Perio, field), ScoreBandCode(Paper::Perio, x)};
}

SiteConversion SialoSiteConversion(const AppState& state, int site, int visit) {
    const SialoRecord& r = state.Patient.SialoData[site][visit];
    return {FormatConversion(state, Paper::Sialo, TextNumber::Val(r.mid(1, 3))), r.at(4)};
}

ToothConversion ToothAverageConversion(const AppState& state, int tooth, int visit) {
    double a = 0;
    AverageToothScore(state, a, tooth, visit);
    ToothConversion t;
    t.average = static_cast<int>(a);
    t.cells = FormatConversion(state, Paper::Perio, a);
    t.bold = a >= ThresholdScore;
    return t;
}
