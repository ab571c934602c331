/*
 * Builds text exports of a small known patient through ExportBytes and compares them byte by byte
 * with lines assembled here by hand. Two layouts are covered: print zones, where a field is padded
 * with blanks to 14 characters, and quoted fields with commas. Zone and Num build expected text,
 * while Lines and CommaFields take real output apart again. The fixture's state s holds patient
 * and calibration; a test changes s first and then calls Export, which reads it at that moment.
 * Two tests skip the export and check the conversion and the reading of site fields directly.
 */
#include "ExportFixtures.h"

#include "base/TextNumber.h"
#include "export/ExportText.h"
#include "patient/Readings.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace exportfix;

namespace {

// A field padded to the end of its print zone (fields here are shorter than
// one zone).
QByteArray Zone(const QByteArray& field) {
    // The remainder is 0 for an empty field or one of exactly 14 characters, so these get 14
    // blanks more instead of none. A field of 10 characters gets 4.
    return field + QByteArray(ExportZoneWidth - field.size() % ExportZoneWidth, ' ');
}
QByteArray Num(int n) {
    // The first character is the sign position: a minus, or a blank for zero and above. One blank
    // follows the digits, so 12 becomes " 12 " before the padding.
    return Zone(n < 0 ? QByteArray::number(n) + ' ' : ' ' + QByteArray::number(n) + ' ');
}

// The lines of an export, each with its own line end still on it.
QList<QByteArray> Lines(const QByteArray& bytes, const QByteArray& end) {
    QList<QByteArray> lines;
    qsizetype from = 0;
    // The loop stops when no further line end is found, with from just behind the last one.
    // Anything left over is not returned as a line but fails the check below.
    for (qsizetype at; (at = bytes.indexOf(end, from)) >= 0; from = at + end.size())
        lines << bytes.mid(from, at + end.size() - from);
    EXPECT_EQ(from, bytes.size()) << "bytes after the last line end";
    return lines;
}

// The fields of a comma-layout visit line, unquoted, without its line end.
QStringList CommaFields(const QByteArray& line) {
    // The last visit field is followed by one more quoted field that holds a lone CR, and then by
    // CR LF.
    EXPECT_TRUE(line.startsWith('"') && line.endsWith("\",\"\r\"\r\n")) << line.left(40).toStdString();
    // Drops the opening quote and the 7 closing bytes: the last field's quote, the comma, the
    // quoted CR and CR LF.
    const QByteArray inner = line.mid(1, line.size() - 1 - 7);
    return QString::fromLatin1(inner).split(QStringLiteral("\",\""));
}

class ExportText : public ::testing::Test {
protected:
    // A fresh fixture is made for every test, so changes to s in one test cannot reach the next.
    void SetUp() override {
        TwoVisitPatient(s);
        Calibrate(s);
    }
    // Options a test doesn't name keep their defaults, so Export({}) is the perio export in print
    // zones with actual scores.
    QByteArray Export(ExportOptions o) { return ExportBytes(s, o); }
    AppState s;
};

} // namespace

TEST_F(ExportText, PrintZoneVisitLineStartsWithTheNumberThenTheDateAtPosition14) {
    const QByteArray bytes = Export({});
    // The number takes " 1 " and 11 blanks, which puts the date at position 14; its 8 characters
    // then get 6 blanks.
    ASSERT_TRUE(bytes.startsWith(" 1            12/01/26      "));
    EXPECT_EQ(bytes.indexOf("12/01/26"), 14);

    // Visit 1 of the actual perio scores: 2 + 32 x 6 fields of one zone each.
    QByteArray line1 = Num(1) + Zone("12/01/26") + Num(12) + Num(120) + Num(0) + Num(0) + Num(0) + Num(0) + Num(45) +
                       Num(46) + Num(200) + Num(7) + Num(1) + Num(3);
    // The twelve fields above are teeth 1 and 2. The other 30 teeth have no reading at visit 1 and
    // give six zeros each.
    for (int i = 0; i < 30 * 6; ++i)
        line1 += Num(0);
    line1 += "\r\r\n";
    EXPECT_EQ(Lines(bytes, "\r\r\n").value(0), line1);
}

TEST_F(ExportText, AFieldEndingOnAZoneStartTakesAFullZoneOfBlanks) {
    s.Patient.FirstName = QStringLiteral("Maximilianus X"); // 14 characters
    s.Patient.LastName = QStringLiteral("Doe");
    s.Patient.Address2 = QString();
    const QByteArray bytes = Export({.patientInfo = true});
    // The first name fills its zone exactly, so the last name starts at 28, not at 14. The empty
    // second address line still takes a zone, and the doctor's name at the end gets no padding.
    const QByteArray info = "Maximilianus X" + QByteArray(14, ' ') + Zone("Doe") + Zone("12 Main St") + Zone("") +
                            Zone("Springfield") + Zone("IL") + Zone("62704") + "Dr. Wells\r\n";
    EXPECT_EQ(bytes.left(info.size()), info);
    EXPECT_EQ(bytes.mid(info.size(), 14), Num(1));

    // Volumes keep 7 significant digits between the sign position and the
    // trailing blank; a printed number of 14 characters ends on a zone start.
    EXPECT_EQ(TextNumber::PrintedSingle(0.012345678f), QStringLiteral(" 0.01234568 "));
    EXPECT_EQ(TextNumber::PrintedSingle(-1.234567e-5f), QStringLiteral("-1.234567E-05 "));
}

TEST_F(ExportText, EveryVisitSlotGivesALineWhateverTheVisitCount) {
    const QList<QByteArray> lines = Lines(Export({}), "\r\r\n");
    // The patient has 2 visits in use, yet all 25 slots are written.
    ASSERT_EQ(lines.size(), 25);
    QByteArray blank;
    for (int i = 0; i < 32 * 6; ++i)
        blank += Num(0);
    for (int v = 3; v <= 25; ++v) {
        SCOPED_TRACE(v);
        // An unused slot keeps its number, a date of eight blanks and a zero for each of the 192
        // sites.
        EXPECT_EQ(lines[v - 1], Num(v) + Zone("        ") + blank + "\r\r\n");
    }
    EXPECT_TRUE(lines[1].startsWith(Num(2) + Zone("12/15/26")));
    // Tooth 32 is the last tooth, so its six sites close the line: one reading and five blanks.
    EXPECT_TRUE(lines[1].endsWith(Num(45) + Num(0) + Num(0) + Num(0) + Num(0) + Num(0) + "\r\r\n"));

    const QList<QByteArray> sialo = Lines(Export({.paper = Paper::Sialo}), "\r\r\n");
    ASSERT_EQ(sialo.size(), 25);
    // Number, date and 18 sites make 20 zones of 14 characters; the line end adds 3.
    EXPECT_EQ(sialo[24].size(), 20 * 14 + 3);
}

TEST_F(ExportText, AverageWithVolumeGivesTwoFieldsPerTooth) {
    const QList<QByteArray> lines =
        Lines(Export({.comma = true, .volume = true, .average = true}), "\"\r\"\r\n");
    ASSERT_EQ(lines.size(), 25);
    const QStringList f = CommaFields(lines[0]);
    ASSERT_EQ(f.size(), 2 + 32 * 2);
    // Tooth 1: 12 and 120 average to 66 (0.66 µL); tooth 2: 45, 46, 200, 7, 1
    // and 3 average to 50.33, so 50 (0.5 µL); tooth 3 has no reading.
    EXPECT_EQ(f.mid(0, 8), QStringList({"1", "12/01/26", "66", "0.66", "50", "0.5", "0", "0"}));
    // Tooth 32 starts at field 2 + 31 x 2 = 64. Its single reading of 45 averages to 45, so the
    // five blank sites are not counted as zeros.
    const QStringList f2 = CommaFields(lines[1]);
    EXPECT_EQ(f2.mid(64), QStringList({"45", "0.45"}));
}

TEST_F(ExportText, ActualWithVolumeAndThicknessGivesSixScoresSixVolumesSixThicknesses) {
    const QList<QByteArray> lines =
        Lines(Export({.comma = true, .volume = true, .thickness = true}), "\"\r\"\r\n");
    const QStringList f = CommaFields(lines.value(0));
    ASSERT_EQ(f.size(), 2 + 32 * 18);
    // Tooth 2: 200 lies beyond the perio curve (its highest score is 125).
    // 0.45 µL is 11.25 µm, 0.46 µL 11.5 µm: both round half to even.
    EXPECT_EQ(f.mid(2 + 18, 18), QStringList({"45", "46", "200", "7", "1", "3",                  //
                                              "0.45", "0.46", "-1", "0.07", "0.01", "0.03",      //
                                              "11", "12", "-1", "2", "0", "1"}));
    // A blank site converts as the score 0: the table's first row.
    EXPECT_EQ(f.mid(2 + 2 * 18, 18), QStringList({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                                                  "0", "0", "0", "0", "0"}));

    // The print-zone layout writes the same values, -1 with its sign.
    const QByteArray zones = Lines(Export({.volume = true, .thickness = true}), "\r\r\n").value(0);
    const QByteArray tooth2 = Num(45) + Num(46) + Num(200) + Num(7) + Num(1) + Num(3) + Zone(" 0.45 ") +
                              Zone(" 0.46 ") + Num(-1) + Zone(" 0.07 ") + Zone(" 0.01 ") + Zone(" 0.03 ") + Num(11) +
                              Num(12) + Num(-1) + Num(2) + Num(0) + Num(1);
    // 28 characters are the zones of number and date; tooth 1 fills the next 18 zones.
    EXPECT_EQ(zones.mid(28 + 18 * 14, 18 * 14), tooth2);
}

TEST_F(ExportText, SialoScoreWithColourCodeExportsTheScoreAndItsConversion) {
    const QByteArray bytes = Export({.paper = Paper::Sialo, .comma = true, .volume = true, .thickness = true});
    const QStringList f = CommaFields(Lines(bytes, "\"\r\"\r\n").value(0));
    // A sialo site gives score, volume and thickness side by side. The colour stored with the
    // score does not appear in the line.
    ASSERT_EQ(f.size(), 2 + 18 * 3);
    // 45 is 0.9 µL and 22.5 µm, which rounds to the even 22; 160 lies beyond
    // the sialo curve (its highest score is 149).
    EXPECT_EQ(f.mid(0, 5), QStringList({"1", "01/11/27", "45", "0.9", "22"}));
    EXPECT_EQ(f.mid(2 + 17 * 3), QStringList({"160", "-1", "-1"}));
    EXPECT_EQ(f.mid(5, 3), QStringList({"0", "0", "0"}));

    // Without volume a site has two fields, score and thickness, so the last two zeros are the
    // blank site 2.
    const QByteArray zones = Export({.paper = Paper::Sialo, .thickness = true});
    EXPECT_TRUE(zones.startsWith(Num(1) + Zone("01/11/27") + Num(45) + Num(22) + Num(0) + Num(0)));
}

TEST_F(ExportText, CommaLayoutLineEnds) {
    const QByteArray bytes = Export({.paper = Paper::Sialo, .patientInfo = true, .comma = true});
    // The information line ends in a plain CR LF, without the quoted CR of the visit lines, and an
    // empty address still gives a pair of quotes.
    const QByteArray info = "\"John\",\"Doe\",\"12 Main St\",\"\",\"Springfield\",\"IL\",\"62704\",\"Dr. Wells\"\r\n";
    ASSERT_TRUE(bytes.startsWith(info));
    QByteArray line1 = "\"1\",\"01/11/27\",\"45\",";
    for (int site = 2; site <= 17; ++site)
        line1 += "\"0\",";
    line1 += "\"160\",\"\r\"\r\n";
    EXPECT_EQ(bytes.mid(info.size(), line1.size()), line1);
    QByteArray line25 = "\"25\",\"        \",";
    for (int site = 1; site <= 18; ++site)
        line25 += "\"0\",";
    EXPECT_TRUE(bytes.endsWith(line25 + "\"\r\"\r\n"));
    // The information line is cut off first, since Lines would take it as part of the first visit
    // line.
    EXPECT_EQ(Lines(bytes.mid(info.size()), "\"\r\"\r\n").size(), 25);

    // The print-zone information line ends without padding.
    const QByteArray zones = Export({.patientInfo = true});
    EXPECT_TRUE(zones.startsWith(Zone("John") + Zone("Doe") + Zone("12 Main St") + Zone("") + Zone("Springfield") +
                                 Zone("IL") + Zone("62704") + "Dr. Wells\r\n" + Num(1)));
}

TEST_F(ExportText, ScoresBeyondTheTableOrWithoutCalibrationGiveMinusOne) {
    struct Case {
        const char* name;
        Paper paper;
        int score;
        bool calibrated;
        float volume;
        double thickness;
    };
    // The last row of each table still converts and the next score gives -1. 1.25 µL is 31.25 µm,
    // so 31; 2.98 µL is 74.5 µm, which goes to the even 74. Score 0 gives 0 even without a
    // calibration.
    const Case cases[] = {
        {"perio top of the table", Paper::Perio, 125, true, 1.25f, 31},
        {"perio beyond the table", Paper::Perio, 126, true, -1, -1},
        {"perio 0", Paper::Perio, 0, true, 0, 0},
        {"sialo top of the table", Paper::Sialo, 149, true, 2.98f, 74},
        {"sialo beyond the table", Paper::Sialo, 150, true, -1, -1},
        {"uncalibrated score", Paper::Perio, 12, false, -1, -1},
        {"uncalibrated 0", Paper::Sialo, 0, false, 0, 0},
        {"negative score", Paper::Perio, -3, true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets the calibration anew for both papers, so the order of the cases doesn't
        // matter.
        Calibrate(s, c.calibrated, c.calibrated);
        const ExportedConversion e = ExportConversion(s, c.paper, c.score, true);
        EXPECT_EQ(e.volume, c.volume);
        EXPECT_EQ(e.thickness, c.thickness);
    }
}

TEST_F(ExportText, SiteScoresRoundHalfToEvenAndBlankIsZero) {
    struct Case {
        const char* field;
        int score;
    };
    // Blanks inside a number are skipped, so "1 2 " is 12; reading stops at a letter, so "12ab" is
    // 12 and "x" is 0.
    const Case cases[] = {{"    ", 0}, {"45  ", 45}, {"045 ", 45}, {"2.5 ", 2}, {"3.5 ", 4}, {" 7  ", 7},
                          {"1 2 ", 12}, {"x   ", 0},  {"-4  ", -4}, {"12ab", 12}, {"200 ", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A tooth text is seven leading characters and then six fields of four, here the same
        // field at each site.
        const ToothRecord t(QStringLiteral("1000001") + QString::fromLatin1(c.field).repeated(6));
        for (int site = 1; site <= 6; ++site)
            EXPECT_EQ(PerioReading(t, site).whole, c.score);
        // A sialo field has three characters, with the colour as the fourth. The fields above are
        // cut to three, which leaves their values unchanged.
        const SialoRecord sialo(QString::fromLatin1(c.field).left(3) + QLatin1Char('2'));
        EXPECT_EQ(SialoReading(sialo).whole, c.score);
    }
    EXPECT_EQ(SialoReading(SialoRecord(QStringLiteral(" 45C"))).whole, 45);
}

TEST_F(ExportText, TextsAreWindowsAnsiAndQuotesCannotCutACommaField) {
    s.Patient.FirstName = QStringLiteral("Ren\u00e9e \"Bee\"");
    s.Patient.LastName = QStringLiteral("M\u00fcller\u20ac");
    const QByteArray comma = Export({.patientInfo = true, .comma = true});
    // The euro sign is the byte 0x80 in Windows-1252. The literal is split after \xe9 because the
    // following e would be read as another hex digit. Double quotes become single ones in this
    // layout.
    EXPECT_TRUE(comma.startsWith("\"Ren\xe9" "e 'Bee'\",\"M\xfcller\x80\","));
    const QByteArray zones = Export({.patientInfo = true});
    // Print zones keep the double quotes. The name has 11 characters, hence 3 blanks.
    EXPECT_TRUE(zones.startsWith("Ren\xe9" "e \"Bee\"   " "M\xfcller\x80"));
}
