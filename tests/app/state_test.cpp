/*
 * Pins down small pieces the application state rests on: fixed-width text, the reset to no
 * patient, code colours, folder paths and the byte codec. Each test builds its own values, so they
 * share nothing. The colour test has to fill the state with SetColors before it looks up a code.
 */
#include "kit/AnsiCodec.h"
#include "kit/AppState.h"

#include <gtest/gtest.h>

TEST(FixedText, PadsCutsAndReplacesWithoutChangingWidth) {
    FixedText<4> site;
    EXPECT_EQ(site.text(), QStringLiteral("    "));
    site.set(QStringLiteral("45"));
    EXPECT_EQ(site.text(), QStringLiteral("45  "));
    FixedText<8> date(QStringLiteral("12/15/2026"));
    EXPECT_EQ(date.text(), QStringLiteral("12/15/20"));

    ToothRecord tooth;
    tooth.replace(7, QStringLiteral("5"));
    EXPECT_EQ(tooth.text().size(), 31);
    EXPECT_EQ(tooth.at(7), QLatin1Char('5'));
    // Positions count from 1, so 30 and 31 are the last two of 31: "12" fits and "34" is dropped
    // rather than lengthening the record. Position 0 lies before the text and yields nothing.
    tooth.replace(30, QStringLiteral("1234"));
    EXPECT_EQ(tooth.text().size(), 31);
    EXPECT_EQ(tooth.mid(30, 5), QStringLiteral("12"));
    EXPECT_EQ(tooth.mid(0, 3), QString());
}

TEST(ClearPatientRecord, BringsEverythingToTheNoPatientState) {
    AppState s;
    s.Patient.SialoVisitCount = 5;
    s.Patient.PatientNotes = QStringLiteral("notes");
    s.Patient.SialoDates[3].set(QStringLiteral("1/2/03"));
    s.Patient.PerioData[32][25].set(QStringLiteral("111111145"));
    s.Patient.ReservedFlag1 = true;
    s.PatientOpen = s.PatientSaved = s.PatientChanged = true;
    s.PatientFilePath = QStringLiteral("/x/a.pdf");
    s.CallerMarker = QStringLiteral("MAIN");
    ClearPatientRecord(s);
    // The counts go back to 1, not 0, though the visits are blank.
    EXPECT_EQ(s.Patient.SialoVisitCount, 1);
    EXPECT_EQ(s.Patient.PerioVisitCount, 1);
    EXPECT_TRUE(s.Patient.PatientNotes.isEmpty());
    EXPECT_FALSE(s.Patient.ReservedFlag1);
    EXPECT_FALSE(s.PatientOpen || s.PatientSaved || s.PatientChanged);
    for (int v = 1; v <= MaxVisits; ++v) {
        EXPECT_EQ(s.Patient.SialoDates[v].text(), QString(8, QLatin1Char(' ')));
        EXPECT_EQ(s.Patient.PerioData[32][v].text(), QString(31, QLatin1Char(' ')));
        EXPECT_EQ(s.Patient.SialoData[18][v].text(), QString(4, QLatin1Char(' ')));
    }
    // The clear leaves the path and the marker alone; a caller that wants them gone has to reset
    // them itself.
    EXPECT_EQ(s.PatientFilePath, QStringLiteral("/x/a.pdf"));
    EXPECT_EQ(s.CallerMarker, QStringLiteral("MAIN"));
}

TEST(ColorForCode, MapsTheColourCodeTable) {
    AppState s;
    SetColors(s);
    const QColor face(212, 208, 200);
    EXPECT_EQ(ColorForCode(s, QLatin1Char('1'), face), QColor(0, 255, 0));
    EXPECT_EQ(ColorForCode(s, QLatin1Char('2'), face), QColor(255, 255, 0));
    EXPECT_EQ(ColorForCode(s, QLatin1Char('3'), face), QColor(255, 100, 0));
    EXPECT_EQ(ColorForCode(s, QLatin1Char('4'), face), QColor(255, 0, 0));
    EXPECT_EQ(ColorForCode(s, QLatin1Char('5'), face), QColor(255, 255, 255));
    for (char c : {' ', '0', 'C'})
        EXPECT_EQ(ColorForCode(s, QLatin1Char(c), face), face);
}

TEST(SetFolders, KeepsOneSeparatorAtTheEnd) {
    AppState s;
    SetFolders(s, QStringLiteral("/"));
    EXPECT_EQ(s.AppDir, QStringLiteral("/"));
    EXPECT_EQ(s.HelpDir, QStringLiteral("/Help/"));
    // Unlike the other two, this folder ends without a separator, so a file name needs one put
    // before it.
    EXPECT_EQ(s.PatientDir, QStringLiteral("/Patient Files"));
    SetFolders(s, QStringLiteral("/opt/q"));
    EXPECT_EQ(s.AppDir, QStringLiteral("/opt/q/"));
}

TEST(AnsiCodec, EveryByteComesBackUnchanged) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = AnsiCodec::decode(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(AnsiCodec::encode(text), all);
    // 0x80 is the euro sign in Windows-1252, while 0x81 has no character there and keeps its own
    // value, without which the round trip would lose it.
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0x81), QChar(0x81));
    EXPECT_EQ(text.at(0xE9), QChar(0xE9));
    // A character outside the code page becomes "?", which can't be undone; canEncode tells
    // beforehand.
    EXPECT_EQ(AnsiCodec::encode(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
    EXPECT_FALSE(AnsiCodec::canEncode(QStringLiteral("\u4e2d")));
    EXPECT_TRUE(AnsiCodec::canEncode(QStringLiteral("\u20ac\u00e9")));
}
