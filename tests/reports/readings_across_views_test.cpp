// One stored reading as every view shows it: the score grids, the conversion
// windows, the six reports, the charts, the text export and the CSV table.
// Each row stores one field at tooth 1, site 1 (or sialo site 1) of visit 1 of
// an otherwise empty patient, with calibrations that give a score of 0 a
// volume; the row's expectations follow from its whole score, band and
// conversion, and name the few places where views differ on purpose.
#include "ReportFixture.h"
#include "ReportPatient.h"

#include "base/TextNumber.h"
#include "calibration/CalibrationFile.h"
#include "calibration/Conversion.h"
#include "calibration/CurveFit.h"
#include "charts/ChartDescription.h"
#include "conversion/ConversionCells.h"
#include "export/CsvExport.h"
#include "export/ExportText.h"
#include "patient/Readings.h"
#include "reports/ConversionReports.h"
#include "reports/ScoreReports.h"
#include "tables/ScoreGrids.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

using platform::RecordedText;

namespace {

// Calibrations as a clinic made them: their curves give a score of 0 a small
// volume (perio 0.01 µL, sialo 0.06 µL).
void ClinicCalibrations(AppState& state) {
    PatientBuilder(state)
        .curve(Paper::Perio, FitStandardCurve({0.25, 0.5, 0.75, 1.0, 1.25}, {21, 50, 95, 115, 173}))
        .curve(Paper::Sialo, FitStandardCurve({0.5, 1.0, 1.5, 2.0, 2.5, 3.0}, {10, 45, 70, 100, 140, 190}));
}

struct Row {
    const char* name;
    Paper paper;
    const char* field; // as stored: perio left-aligned in four, sialo in three
    double whole;      // the whole score
    QString printed;   // the printed score tables' cell, trimmed
};

const QString kNinesAndZeros = QStringLiteral("9") + QString(99, QLatin1Char('0'));

const Row kRows[] = {
    {"blank is no reading", Paper::Perio, "", 0, ""},
    {"0 is no reading", Paper::Perio, "0", 0, ""},
    {"' 9.5' rounds half to even: 10", Paper::Perio, " 9.5", 10, "10"},
    {"'8.5' rounds half to even: 8", Paper::Perio, "8.5", 8, "8"},
    {"'.5' rounds to 0: no reading", Paper::Perio, ".5", 0, ""},
    {"'40.5' is 40: lowest band, not above the threshold", Paper::Perio, "40.5", 40, "40"},
    {"'9E99' prints its 100 digits, lies beyond the curve; the average and the perio chart count only 0..255",
     Paper::Perio, "9E99", 9e99, kNinesAndZeros},
    {"'***' is no reading; the printed score tables keep a text that is no number", Paper::Perio, "***", 0,
     "***"},
    {"'1d2' is 100", Paper::Perio, "1d2", 100, "100"},
    {"'256' lies beyond the curve; the average and the perio chart count only 0..255", Paper::Perio, "256", 256,
     "256"},
    {"'-5' lies beyond the curve; the average and the perio chart count only 0..255", Paper::Perio, "-5", -5, "-5"},
    {"'4 5' is 45", Paper::Perio, "4 5", 45, "45"},
    {"right-aligned sialo ' 87'", Paper::Sialo, " 87", 87, "87"},
    {"sialo '999' is charted whole, beyond the curve", Paper::Sialo, "999", 999, "999"},
    {"sialo blank is no reading", Paper::Sialo, "   ", 0, ""},
};

// What the screen shows of a conversion (the conversion windows).
ConversionCells ScreenCells(const QString& score, const ReadingConversion& c) {
    if (!c.reading)
        return {};
    if (c.beyondCurve)
        return {score, QStringLiteral("***"), QStringLiteral("***"), true};
    return {score, TextNumber::Format(c.volume, QStringLiteral("0.00")),
            QString::number(std::floor(c.thickness), 'f', 0), false};
}

// What paper shows of a conversion, trimmed: the volume "0.00", the
// thickness floored "000", zero as blanks, asterisks beyond the curve.
QStringList PaperCells(const ReadingConversion& c) {
    if (!c.reading)
        return {QString(), QString()};
    if (c.beyondCurve)
        return {QStringLiteral("***"), QStringLiteral("***")};
    QString volume = TextNumber::Format(c.volume, QStringLiteral("0.00"));
    QString thickness = TextNumber::Format(std::floor(c.thickness), QStringLiteral("000"));
    return {volume == QStringLiteral("0.00") ? QString() : volume,
            thickness == QStringLiteral("000") ? QString() : thickness};
}

} // namespace

class ReadingsAcrossViews : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        ClinicCalibrations(state);
    }

    void store(const Row& row) {
        state.Patient = PatientRecord{};
        report_patient::Named(state);
        visits(1, 1);
        if (row.paper == Paper::Perio)
            site(1, 1, 1, QString::fromLatin1(row.field));
        else
            patient().sialoSite(1, 1, u'1', QString::fromLatin1(row.field));
    }

    // The trimmed, non-blank texts printed at a column of page 1, captions
    // and separator lines left out, with their weight.
    std::vector<RecordedText> cells(int column) const {
        static const QStringList captions{QStringLiteral("Score"), QStringLiteral("uL"), QStringLiteral("um"),
                                          QString(QChar(0x00B5)) + QLatin1Char('l'),
                                          QString(QChar(0x00B5)) + QLatin1Char('m'),
                                          QString(QChar(0x00B5)) + QLatin1Char('L')};
        std::vector<RecordedText> out;
        for (const RecordedText& t : doc.pages.front()) {
            if (t.column != column || t.text.trimmed().isEmpty() || captions.contains(t.text) ||
                t.text.startsWith(QStringLiteral("---")))
                continue;
            RecordedText trimmed = t;
            trimmed.text = t.text.trimmed();
            out.push_back(trimmed);
        }
        return out;
    }

    // One printed cell: nothing when text is empty, else text (bold as asked).
    void expectCell(const char* what, int column, const QString& text, bool bold) const {
        SCOPED_TRACE(what);
        const std::vector<RecordedText> found = cells(column);
        if (text.isEmpty()) {
            EXPECT_TRUE(found.empty()) << "prints " << found.front().text.toStdString();
            return;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.front().text, text);
        EXPECT_EQ(found.front().bold, bold);
    }
};

TEST_F(ReadingsAcrossViews, EveryViewShowsOneReadingAlike) {
    // The premise: these calibrations give a score of 0 a volume.
    double v0 = 0, t0 = 0;
    ConvertScore(state, v0, t0, 0.0, Paper::Perio);
    ASSERT_GT(v0, 0);
    ConvertScore(state, v0, t0, 0.0, Paper::Sialo);
    ASSERT_GT(v0, 0);

    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        store(row);
        const bool perio = row.paper == Paper::Perio;
        const QString field = QString::fromLatin1(row.field);
        const bool held = row.whole != 0;
        const bool above = AboveThreshold(row.whole);
        const ReadingConversion conversion = ConvertReading(state, row.paper, row.whole);
        ASSERT_EQ(conversion.reading, held);
        const QStringList paper = PaperCells(conversion);
        const QString wholeText = TextNumber::DoubleText(row.whole);

        // Score grids: the field as stored, tinted by its band.
        {
            SCOPED_TRACE("score grid");
            const ScoreGrid grid = perio ? BuildActualGrid(state) : BuildSialoGrid(state);
            const QString stored = perio ? field.leftJustified(4) : field.rightJustified(3);
            EXPECT_EQ(grid.cell(1, 1).text, stored);
            EXPECT_EQ(grid.cell(1, 1).tint.isValid(), ScoreBand(row.whole) != 0);
            EXPECT_EQ(grid.cell(1, 1).tint, ScoreTint(state, row.paper, row.whole));
        }
        // The whole score as the tooth average counts it (0..255).
        const double counted = perio ? ByteScore(row.whole) : row.whole;
        if (perio) {
            SCOPED_TRACE("average grid");
            EXPECT_EQ(BuildAverageGrid(state).cell(1, 1).text, counted == 0 ? QString() : wholeText);
        }

        // Conversion windows: the single tooth shows the field as stored, the
        // sialo site its whole score; the perio view the tooth's average.
        if (perio) {
            SCOPED_TRACE("conversion windows");
            const SiteConversion site = ToothSiteConversion(state, 1, 1, 1);
            EXPECT_EQ(site.code, BandCode(Paper::Perio, row.whole));
            EXPECT_EQ(site.cells, ScreenCells(field.leftJustified(4), conversion));
            const ToothConversion tooth = ToothAverageConversion(state, 1, 1);
            EXPECT_EQ(tooth.cells, ScreenCells(wholeText, ConvertReading(state, Paper::Perio, counted)));
        } else {
            SCOPED_TRACE("sialo conversion windows");
            EXPECT_EQ(SialoSiteConversion(state, 1, 1).cells, ScreenCells(wholeText, conversion));
        }

        // Reports on the recording device.
        if (perio) {
            print(reports::PrintActualScores);
            expectCell("actual score report", 17, row.printed, above);
            print(reports::PrintAverageScores);
            expectCell("average score report", 17, counted == 0 ? QString() : row.printed, above);
            print(reports::PrintActualConversions);
            expectCell("actual conversion report: score", 15, row.printed, above);
            expectCell("actual conversion report: volume", 21, paper[0], above);
            expectCell("actual conversion report: thickness", 26, paper[1], above);
            const QStringList average = PaperCells(ConvertReading(state, Paper::Perio, counted));
            print(reports::PrintAverageConversions);
            expectCell("average conversion report: score", 26, counted == 0 ? QString() : row.printed, above);
            expectCell("average conversion report: volume", above ? 30 : 31, average[0], above);
            expectCell("average conversion report: thickness", above ? 36 : 37, average[1], above);
        } else {
            print(reports::PrintSialoScores);
            expectCell("sialo score report", 17, row.printed, false);
            print(reports::PrintSialoConversions);
            expectCell("sialo conversion report: score", 26, row.printed, false);
            expectCell("sialo conversion report: volume", 31, paper[0], false);
            expectCell("sialo conversion report: thickness", 37, paper[1], false);
        }

        // Charts.
        {
            SCOPED_TRACE("charts");
            if (perio) {
                EXPECT_EQ(ActualChart(state, 1).series[0].values[0], counted);
                EXPECT_EQ(AverageChart(state, 1).series[0].values[0], counted);
                EXPECT_EQ(PerioProgressChart(state, 1).series[0].values[0], counted);
            } else {
                EXPECT_EQ(SialoChart(state, 1).series[0].values[0], row.whole);
                EXPECT_EQ(SialoProgressChart(state, 1).series[0].values[0], row.whole);
            }
        }

        // Text export, comma delimited: the score, its volume (single
        // precision; sialo to two decimals) and its thickness rounded half to
        // even; -1 beyond the curve, 0 for no reading.
        {
            SCOPED_TRACE("text export");
            ExportOptions o{.paper = row.paper, .comma = true, .volume = true, .thickness = true};
            const QStringList fields = QString::fromLatin1(ExportBytes(state, o)).split(QStringLiteral("\",\""));
            const int volumeAt = perio ? 8 : 3;
            const int thicknessAt = perio ? 14 : 4;
            ASSERT_GT(fields.size(), thicknessAt);
            EXPECT_EQ(fields[2], wholeText);
            const double volume = perio ? conversion.volume : TextNumber::RoundHalfEven(conversion.volume, 2);
            EXPECT_EQ(fields[volumeAt], !held                  ? QStringLiteral("0")
                                        : conversion.beyondCurve ? QStringLiteral("-1")
                                                                 : TextNumber::SingleText(float(volume)));
            EXPECT_EQ(fields[thicknessAt], !held                  ? QStringLiteral("0")
                                           : conversion.beyondCurve ? QStringLiteral("-1")
                                                                    : TextNumber::DoubleText(
                                                                          TextNumber::RoundHalfEven(conversion.thickness)));
        }

        // The CSV table: one row for a reading, with its exact thickness.
        {
            SCOPED_TRACE("CSV");
            CsvRows rows;
            CsvExport(state.Calibration).AppendRows(rows, QStringLiteral("p.pdf"), 1, state.Patient);
            const QStringList lines =
                QString::fromStdString(rows.toString()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            if (!held) {
                EXPECT_TRUE(lines.isEmpty());
            } else if (lines.size() == 1) {
                const QStringList c = lines.front().split(QLatin1Char(','));
                ASSERT_EQ(c.size(), 18);
                EXPECT_EQ(c[13], wholeText);
                EXPECT_EQ(c[14], BandText(ScoreBand(row.whole)));
                EXPECT_EQ(c[15], conversion.beyondCurve ? QString() : TextNumber::SingleText(float(conversion.volume)));
                EXPECT_EQ(c[16],
                          conversion.beyondCurve ? QString() : TextNumber::SingleText(float(conversion.thickness)));
                EXPECT_EQ(c[17], conversion.beyondCurve ? QStringLiteral("yes") : QStringLiteral("no"));
            } else {
                ADD_FAILURE() << lines.size() << " rows";
            }
        }
    }
}

// Teeth and sites without a reading print blanks in the average and sialo
// conversion reports, also in visit columns beyond the count, although the
// calibration gives a score of 0 a volume.
TEST_F(ReadingsAcrossViews, EmptyCellsPrintNoVolume) {
    visits(3, 3);
    site(5, 2, 1, QStringLiteral("60"));
    sialo(4, 2, 60);
    for (Paper p : {Paper::Perio, Paper::Sialo}) {
        SCOPED_TRACE(p == Paper::Perio ? "perio" : "sialo");
        double volume = 0, thickness = 0;
        ConvertScore(state, volume, thickness, 0.0, p);
        const QString zeroVolume = TextNumber::Format(volume, QStringLiteral("0.00"));
        const QString zeroThickness = TextNumber::Format(std::floor(thickness), QStringLiteral("000"));
        ASSERT_NE(zeroVolume, QStringLiteral("0.00"));
        print(p == Paper::Perio ? reports::PrintAverageConversions : reports::PrintSialoConversions);
        int volumes = 0;
        for (const RecordedText& t : doc.pages.front()) {
            EXPECT_NE(t.text.trimmed(), zeroVolume) << "line " << t.line << " column " << t.column;
            if (zeroThickness != QStringLiteral("000")) {
                EXPECT_NE(t.text.trimmed(), zeroThickness) << "line " << t.line << " column " << t.column;
            }
            volumes += t.text.contains(QLatin1Char('.')) && t.text.trimmed().size() == 4 ? 1 : 0;
        }
        EXPECT_EQ(volumes, 1); // the one reading's
    }
}
