#include "reports/CalibrationRecord.h"

#include "ReportFixture.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace platform;
using namespace reports;

namespace {

// The curve of the recovery tests with 95 typed as 150 at 0.75 µL.
const std::array<float, 5> kWrongCurve{2.14285707f, -165.428574f, 1285.33337f, -1536.0f, 554.666687f};
// Scores in the order of the standards 0.25, 0.50, 0.75, 1.00 and 1.25 µL; the third is the
// mistyped one.
const QStringList kWrongScores{"30", "62", "150", "130", "160"};

class CalibrationRecordTest : public ReportFixture {
protected:
    // Prints the record; the curve painter notes the area it was given.
    const RecordedDocument& printRecord(const CalibrationRecord& record) {
        // print runs the report twice, the second time on the wide paper, so curveArea ends up
        // with the area of that second run. The tests compare only its top, bottom and height, not
        // its width.
        return print([this, &record](Printer& printer, const AppState&) {
            return PrintCalibrationRecord(printer, record,
                                          [this](QPainter&, const QRectF& area) { curveArea = area; });
        });
    }
    // The texts of the line on which text stands, left to right.
    QStringList lineTexts(const QString& text) const {
        // lineOf finds a text only when it is equal in full, and gives 0 when there is none.
        QStringList out;
        for (const RecordedText& t : line(1, lineOf(1, text)))
            out << t.text;
        return out;
    }
    QRectF curveArea;
};

} // namespace

TEST_F(CalibrationRecordTest, CarriesTheFiguresOfTheWindow) {
    // The last argument chooses the wording after the print time: false gives "a fit not saved
    // yet", true "the saved calibration". The 12 seconds are left out of the printed time.
    const CalibrationRecord record = MakeCalibrationRecord(
        Paper::Perio, kWrongCurve, kWrongScores, QDateTime(QDate(2027, 1, 5), QTime(9, 30, 12)), false);
    const RecordedDocument& d = printRecord(record);
    ASSERT_EQ(d.pages.size(), 1u) << "one page";
    EXPECT_EQ(d.orientation, 1);
    EXPECT_TRUE(d.ended);

    const RecordedText* title = d.find(1, QStringLiteral("Calibration Record"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->fontSize, 14);
    EXPECT_TRUE(title->bold);
    const RecordedText* paper = d.find(1, QStringLiteral("Crevicore/Gingistrip (perio)"));
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->fontSize, 12);
    EXPECT_NE(d.find(1, QStringLiteral("Printed 2027-01-05 09:30, a fit not saved yet")), nullptr);

    // The standards with their recoveries, an outside one in bold with its
    // finding in words.
    EXPECT_EQ(lineTexts(QStringLiteral("Reads as (\u00B5L)")),
              (QStringList{"Volume (\u00B5L)", "Score", "Reads as (\u00B5L)", "Recovery", "Finding"}));
    // The recovery is the volume read back over the nominal one: 0.29 / 0.25 is 116.0 %, 1.20 /
    // 0.75 is 160.0 %. The lowest standard has no finding at 16 % off, while the others are held
    // to ±15 %. At 1.25 µL the curve gives about 158, so a score of 160 has no volume and no
    // recovery, and its row is one text shorter.
    const struct {
        QString nominal;
        QStringList texts;
        bool bold;
    } rows[] = {
        {"0.25", {"0.25", "30", "0.29", "116.0 %"}, false},
        {"0.50", {"0.50", "62", "0.41", "82.0 %", "outside \u00B115 %"}, true},
        {"0.75", {"0.75", "150", "1.20", "160.0 %", "outside \u00B115 %"}, true},
        {"1.00", {"1.00", "130", "0.76", "76.0 %", "outside \u00B115 %"}, true},
        {"1.25", {"1.25", "160", "beyond the curve", "outside: no volume"}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nominal.toStdString());
        EXPECT_EQ(lineTexts(row.nominal), row.texts);
        const RecordedText* first = d.find(1, row.nominal);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->bold, row.bold);
        EXPECT_EQ(first->column, d.find(1, QStringLiteral("Volume (\u00B5L)"))->column);
    }
    const QString page = d.pageText(1);
    EXPECT_TRUE(
        page.contains(QStringLiteral("Does not meet the acceptance rule: 1 of 5 standards within their")))
        << page.toStdString();

    // The coefficients in full, the fit, and where the curve stops rising.
    for (const QString& c :
         {QStringLiteral("2.142857"), QStringLiteral("-165.4286"), QStringLiteral("1285.333"),
          QStringLiteral("-1536"), QStringLiteral("554.6667")}) {
        // Seven significant digits without trailing zeros: -165.428574 prints as -165.4286 and
        // -1536.0 as -1536.
        SCOPED_TRACE(c.toStdString());
        EXPECT_NE(d.find(1, c), nullptr);
    }
    EXPECT_EQ(lineTexts(QStringLiteral("-165.4286")), (QStringList{"a1 =", "-165.4286"}));
    EXPECT_TRUE(page.contains(QStringLiteral("Fit: R\u00B2 0.")));
    EXPECT_TRUE(page.contains(QStringLiteral("largest deviation")));
    // The first coefficient, 2.14, is the score at 0 µL and prints as 2; the second is negative,
    // so the curve starts by falling.
    EXPECT_TRUE(
        page.contains(QStringLiteral("The curve falls from score 2 at 0.00 \u00B5L before it rises")));
    // A unit stays on the line of its number.
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_FALSE(line.startsWith(QStringLiteral("\u00B5L")) || line.startsWith(QLatin1Char('%')));
    }

    // The curve lies below every text above it and above the footer.
    ASSERT_EQ(d.drawings.size(), 1u);
    ASSERT_FALSE(curveArea.isEmpty());
    // Size 6 marks the footer. The lowest edge of the other texts and the top of the footer bound
    // the room for the curve.
    double textBottom = 0, footerTop = 1e9;
    for (const RecordedText& t : d.pages[0]) {
        if (t.fontSize == 6)
            footerTop = std::min(footerTop, t.y);
        else
            textBottom = std::max(textBottom, t.y + t.height());
    }
    EXPECT_GE(curveArea.top(), textBottom);
    EXPECT_LE(curveArea.bottom(), footerTop);
    EXPECT_GT(curveArea.height(), 0.3 * 720) << "the curve takes a good part of the page";
    EXPECT_LE(d.height(1), 720) << "the page fits unshrunk";
    EXPECT_LE(d.width(1), 540);
    expectNoOverlap();
}

TEST_F(CalibrationRecordTest, SavedCalibrationThatMeetsTheRule) {
    const CalibrationRecord record = MakeCalibrationRecord(
        Paper::Sialo, {0.25974026f, 78.7885971f, -29.818182f, 14.7070704f, -2.30303025f},
        {"35", "60", "90", "120", "150", "179"}, QDateTime(QDate(2027, 1, 5), QTime(17, 5)), true);
    const RecordedDocument& d = printRecord(record);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_NE(d.find(1, QStringLiteral("Salistrip (sialo)")), nullptr);
    EXPECT_NE(d.find(1, QStringLiteral("Printed 2027-01-05 17:05, the saved calibration")), nullptr);
    // The sixth standard is the tightest: at 3.00 µL these coefficients give about 178.8, against
    // the typed 179.
    EXPECT_EQ(lineTexts(QStringLiteral("3.00")).size(), 4) << "six rows, the sixth read back as well";
    EXPECT_TRUE(d.pageText(1).contains(QStringLiteral("The curve rises over the whole calibrated range")));
}

TEST(CalibrationCurveArea, FromTheTextsToAboveTheFooter) {
    const QRectF page(0, 0, 540, 720);
    // The area ends at 0.88 of the page height, here 633.6, which leaves a height of 233.6 below
    // texts that end at 400. Texts ending at 700 are already past that limit, so the height stops
    // at 0 instead of going negative. The area also starts no higher than the page itself, 20 in
    // the last case.
    EXPECT_EQ(CalibrationCurveArea(page, 400), QRectF(0, 400, 540, 0.88 * 720 - 400));
    EXPECT_EQ(CalibrationCurveArea(page, 700).height(), 0) << "no room: nothing drawn";
    EXPECT_EQ(CalibrationCurveArea(QRectF(10, 20, 540, 720), 0).top(), 20);
}
