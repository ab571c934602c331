/*
 * Checks the patient file format by parsing bytes into a PatientRecord, writing the record back
 * and comparing the bytes, so that one comparison covers a whole file. The good bytes come from
 * the fixtures, and the failure cases are mainly altered or shortened copies of them. Item numbers
 * in error messages are positions in the comma-separated file: 1 to 16 are single items, 17 to
 * 1316 the perio and sialo blocks, 1317 the notes. The later tests add files on disk, where type,
 * size and an untouched record after a refusal count.
 */
#include "PatientFixtures.h"

#include "kit/AnsiCodec.h"
#include "kit/AppState.h"
#include "patient/PatientFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>

using namespace fixtures;

namespace {

// Goes through ClearPatientRecord so that the record holds what a cleared patient has, such as
// visit counts of 1. The result is a copy, independent of the local state.
PatientRecord StartUpRecord() {
    AppState s;
    ClearPatientRecord(s);
    return s.Patient;
}

// A refused file is reported with the parser's message, but the record is still returned and the
// test runs on, so later mismatches may only follow from this one. ASSERT is no choice here, as it
// cannot be used in a function that returns a value.
PatientRecord Parsed(const QByteArray& bytes) {
    PatientRecord r;
    QString error;
    EXPECT_TRUE(ParsePatientBytes(bytes, r, error)) << error.toStdString();
    return r;
}

} // namespace

TEST(PatientFile, NewPatientAfterStartUpIsTheHandMadeFile) {
    const QByteArray expected = NewPatientBytes();
    const QByteArray written = WritePatientBytes(StartUpRecord());
    EXPECT_EQ(written, expected);

    // Items 17..1316 are blank fixed texts, each its width plus two quotes and
    // a comma: 25 x (8 + 32 x 31) + 25 x (8 + 18 x 4) characters, 1300 items.
    const int blockBytes = 25 * (8 + 32 * 31) + 25 * (8 + 18 * 4) + 1300 * 3;
    // Items 14 and 16 are the visit counts, both 1, and item 15 is the date of serial 0. The final
    // comma belongs here because the block counts a comma after each of its own items.
    const QByteArray head =
        "\"\",#FALSE#,#FALSE#,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",1,#1899-12-30#,1,";
    EXPECT_TRUE(written.startsWith(head));
    // The block is 25000 + 2000 + 3900 = 30900 bytes; the last 4 are the two quotes of the empty
    // notes and CR LF.
    EXPECT_EQ(written.size(), head.size() + blockBytes + 4);
    EXPECT_TRUE(written.endsWith(",\"\"\r\n"));
    EXPECT_EQ(written.count('\n'), 1);
}

TEST(PatientFile, ReadThenWriteGivesTheIdenticalFile) {
    for (const QByteArray& notes : {QByteArray(), QByteArray("One line"), HighByteNotes()}) {
        const QByteArray file = FullPatientBytes(notes);
        EXPECT_EQ(WritePatientBytes(Parsed(file)), file) << notes.left(20).toStdString();
    }
    EXPECT_EQ(WritePatientBytes(Parsed(NewPatientBytes())), NewPatientBytes());
}

TEST(PatientFile, ReadsEveryItemIntoItsField) {
    const PatientRecord r = Parsed(FullPatientBytes(HighByteNotes()));
    EXPECT_EQ(r.PatientNumber, QStringLiteral("P-1024"));
    EXPECT_TRUE(r.ReservedFlag1);
    EXPECT_FALSE(r.ReservedFlag2);
    EXPECT_EQ(r.Address1, QStringLiteral("12 Main St, Apt 4"));
    EXPECT_EQ(r.Address2, QString());
    EXPECT_EQ(r.DoctorName, QStringLiteral("Dr. O'Wells"));
    EXPECT_EQ(r.PerioVisitCount, 3);
    EXPECT_EQ(r.SialoVisitCount, 2);
    // 2003-04-05 is day 37716; 06:07:08 is 22028 seconds into it.
    EXPECT_DOUBLE_EQ(r.ReservedDate.serial, 37716 + 22028 / 86400.0);
    EXPECT_EQ(r.PerioDates[3], QStringLiteral("12/03/26"));
    // Perio visit 4 lies beyond the count of 3: its slot reads as eight blanks, the full width,
    // not as an empty string.
    EXPECT_EQ(r.PerioDates[4], QString(8, QLatin1Char(' ')));
    EXPECT_EQ(r.PerioData[32][3], QString::fromLatin1(ToothBytes(32, 3)));
    EXPECT_TRUE(r.PerioData[1][4].isBlank());
    EXPECT_EQ(r.SialoDates[2], QStringLiteral("01/12/27"));
    EXPECT_EQ(r.SialoData[18][2], QStringLiteral("1983"));
    EXPECT_TRUE(r.SialoData[18][3].isBlank());

    const QStringList lines = r.PatientNotes.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("First line, with a comma"));
    EXPECT_EQ(lines[1].at(12), QChar(0x20AC)); // byte 0x80 is the euro sign
    EXPECT_EQ(AnsiCodec::encode(lines[1]), HighByteNotes().mid(HighByteNotes().indexOf('\n') + 1));
}

TEST(PatientFile, ReaderSkipsBlanksAndLineBreaksAndFitsFixedWidths) {
    QByteArray file = FullPatientBytes("n");
    // Blanks and line breaks before items, an unquoted text with trailing
    // blanks, a date one character short and a perio record two too long.
    file.replace("\"P-1024\",#TRUE#,", "  P-1024  ,\r\n  #TRUE#,");
    // Seven characters for a slot of eight: the reader pads on the right.
    file.replace("\"12/01/26\"", "\"12/1/26\"");
    // 33 characters for a slot of 31: the reader cuts the XY off.
    file.replace("\"" + ToothBytes(1, 1) + "\"", "\"" + ToothBytes(1, 1) + "XY\"");
    const PatientRecord r = Parsed(file);
    EXPECT_EQ(r.PatientNumber, QStringLiteral("P-1024"));
    EXPECT_TRUE(r.ReservedFlag1);
    EXPECT_EQ(r.PerioDates[1], QStringLiteral("12/1/26 "));
    EXPECT_EQ(r.PerioData[1][1], QString::fromLatin1(ToothBytes(1, 1)));
    // Writing restores the quotes and drops the extra blanks and line breaks, so the padded date
    // is the one difference left.
    EXPECT_EQ(WritePatientBytes(r), FullPatientBytes("n").replace("\"12/01/26\"", "\"12/1/26 \""));
}

TEST(PatientFile, BlanksAndLineBreaksAfterTheLastItemAreNoItem) {
    const QByteArray good = FullPatientBytes("n");
    for (const QByteArray& tail :
         {QByteArray("\r\n"), QByteArray("  "), QByteArray("\n\n \r"), QByteArray(" \r\n\r\n   \r\n")}) {
        SCOPED_TRACE(tail.toHex().toStdString());
        EXPECT_EQ(WritePatientBytes(Parsed(good + tail)), good);
    }
    // Text after the closing quote of the notes belongs to the notes item and
    // is skipped with it, as inside the file.
    QByteArray tail = good;
    // Two bytes from the end lies between the closing quote and CR LF.
    tail.insert(tail.size() - 2, "junk");
    EXPECT_EQ(WritePatientBytes(Parsed(tail)), good);
}

TEST(PatientFile, DoubleQuoteNeverCutsATextItem) {
    EXPECT_EQ(StorableText(QStringLiteral("He said \"ouch\"")), QStringLiteral("He said 'ouch'"));
    EXPECT_EQ(StorableText(QStringLiteral("plain")), QStringLiteral("plain"));

    // The quotes go in without StorableText, which shows that the writer replaces them itself.
    PatientRecord r = StartUpRecord();
    r.LastName = QStringLiteral("O\"Neil");
    r.PatientNotes = QStringLiteral("Says \"no\" to X-rays,\r\nsee chart");
    const PatientRecord back = Parsed(WritePatientBytes(r));
    EXPECT_EQ(back.LastName, QStringLiteral("O'Neil"));
    EXPECT_EQ(back.PatientNotes, QStringLiteral("Says 'no' to X-rays,\r\nsee chart"));

    // A quote inside an item of an older file ends the item there; the rest
    // up to the next comma is lost, and the following items still line up.
    QByteArray old = FullPatientBytes("n");
    // The item ends at the quote after Jo, the rest is skipped up to the comma, and Doe still
    // reaches LastName.
    old.replace("\"John\"", "\"Jo\"hn\"");
    const PatientRecord cut = Parsed(old);
    EXPECT_EQ(cut.FirstName, QStringLiteral("Jo"));
    EXPECT_EQ(cut.LastName, QStringLiteral("Doe"));
}

TEST(PatientFile, ReservedDateForms) {
    struct Case {
        const char* inner;
        double serial;
        const char* written;
    };
    // Serial 0 is 1899-12-30 and the time is a fraction of a day. Before day 0 the fraction counts
    // away from zero, so 1899-12-29 06:00:00 is -1 - 0.25 = -1.25, not -0.75. A whole day is
    // written without a time and a time on day 0 without a date. Short forms come back in full:
    // 2026-2-3 7:08 as 2026-02-03 07:08:00.
    const Case cases[] = {
        {"1899-12-30", 0, "#1899-12-30#"},
        {"00:00:00", 0, "#1899-12-30#"},
        {"1899-12-31", 1, "#1899-12-31#"},
        {"06:00:00", 0.25, "#06:00:00#"},
        {"1900-01-01 12:00:00", 2.5, "#1900-01-01 12:00:00#"},
        {"1899-12-29 06:00:00", -1.25, "#1899-12-29 06:00:00#"},
        {"9999-12-31 23:59:59", 2958465 + 86399 / 86400.0, "#9999-12-31 23:59:59#"},
        {"2026-2-3 7:08", 46056 + (7 * 3600 + 8 * 60) / 86400.0, "#2026-02-03 07:08:00#"},
    };
    for (const Case& c : cases) {
        // No case expects -99, so a parser that reports success without storing a value fails
        // below.
        OleDate d{-99};
        ASSERT_TRUE(ParseOleDate(QString::fromLatin1(c.inner), d)) << c.inner;
        // One second is about 1.2e-5 of a day, so 1e-9 forgives rounding of the fraction but not a
        // wrong second.
        EXPECT_NEAR(d.serial, c.serial, 1e-9) << c.inner;
        EXPECT_EQ(OleDateText(d), QString::fromLatin1(c.written)) << c.inner;
    }
    // Refused are days and times that do not exist, missing parts, a trailing blank, years of one
    // or five digits, and signs.
    for (const char* bad : {"", "2024-02-30", "24:00:00", "12:60:00", "yesterday", "2024-1", "2024-01-01 ",
                            "1-1-1", "12345-01-01", "-1:00:00", "2024--1-01"}) {
        OleDate d;
        EXPECT_FALSE(ParseOleDate(QString::fromLatin1(bad), d)) << bad;
    }
}

TEST(PatientFile, BrokenBytesAreRefusedWithTheFailingItem) {
    static const char* const kTooMany = "The file holds more items than a patient file has (1317).";
    const QByteArray good = FullPatientBytes("notes");
    // Works on a copy, so damage does not add up from case to case. Without the contains check, a
    // pattern gone from the fixture would look like a parser that accepts bad input.
    auto changed = [&](const QByteArray& from, const QByteArray& to) {
        QByteArray b = good;
        EXPECT_TRUE(b.contains(from)) << from.toStdString();
        return b.replace(from, to);
    };
    // Takes off the closing quote and CR LF, then puts the line end back, so that only the quote
    // is missing.
    QByteArray unterminated = good;
    unterminated.chop(3);
    unterminated += "\r\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // The count patterns rely on their neighbours: a 3 before the date's # is item 14, a 2 after
    // it is item 16. Without its closing quote, item 1 runs on to the opening quote of item 4 and
    // swallows both flags, so the error names item 2. A count fails as no number (+3), as above
    // 255 (300) or as outside 1..25 (26), each with its own message.
    const Case cases[] = {
        {"empty", QByteArray(), "The file is empty."},
        {"truncated inside an item", good.left(5000), "the closing double quote is missing"},
        {"no notes item", good.left(good.lastIndexOf(",\"") + 1),
         "Item 1317 (notes): the file ends before this item"},
        {"notes quote missing", unterminated, "Item 1317 (notes): the closing double quote is missing"},
        {"quote missing mid-file", changed("\"P-1024\"", "\"P-1024"), "Item 2 (reserved flag 1)"},
        {"Boolean not TRUE/FALSE", changed("#TRUE#", "#YES#"), "Item 2 (reserved flag 1): \"#YES#\" is not"},
        {"lower-case Boolean", changed("#FALSE#", "#false#"), "Item 3 (reserved flag 2)"},
        {"perio count 0", changed(",3,#", ",0,#"),
         "Item 14 (perio visit count): the visit count 0 is outside 1..25"},
        {"sialo count 26", changed("#,2,", "#,26,"),
         "Item 16 (sialo visit count): the visit count 26 is outside"},
        {"count 300", changed(",3,#", ",300,#"),
         "Item 14 (perio visit count): the number \"300\" is above 255"},
        {"huge count", changed(",3,#", ",99999999999999999999999,#"), "is above 255"},
        {"count of 400 digits", changed(",3,#", "," + QByteArray(400, '9') + ",#"), "...\" is above 255"},
        {"signed count", changed(",3,#", ",+3,#"), "Item 14 (perio visit count): \"+3\" is not a number"},
        {"quoted count", changed(",3,#", ",\"3\",#"), "is not a number"},
        {"bad date", changed("#2003-04-05 06:07:08#", "#2003-02-30#"), "Item 15 (reserved date)"},
        {"date without #", changed("#2003-04-05 06:07:08#", "2003-04-05"), "Item 15 (reserved date)"},
        // One item too many, wherever it stands, leaves an item after the
        // notes: every item after the extra one would land in the wrong field.
        {"item after the notes", changed("\"notes\"\r\n", "\"notes\",\"more\"\r\n"), kTooMany},
        {"comma after the notes", changed("\"notes\"\r\n", "\"notes\",\r\n"), kTooMany},
        {"a second line", good + "\"more\"\r\n", kTooMany},
        {"unquoted junk after the line end", good + "  x", kTooMany},
        {"extra perio date", changed("\"12/01/26\",", "\"12/01/26\",\"12/01/26\","), kTooMany},
        {"extra sialo record", changed("\"01/11/27\",", "\"01/11/27\",\"    \","), kTooMany},
    };
    for (const Case& c : cases) {
        PatientRecord r;
        QString error;
        EXPECT_FALSE(ParsePatientBytes(c.bytes, r, error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << c.name << ": " << error.toStdString();
    }

    // A truncated block names the slot where the file ends.
    PatientRecord r;
    QString error;
    // Each of the 25 perio visits takes a date and 32 records, so the first sialo date is item 17
    // + 25 x 33 = 842.
    const qsizetype sialoStart = good.indexOf("\"01/11/27\"");
    EXPECT_FALSE(ParsePatientBytes(good.left(sialoStart), r, error));
    EXPECT_EQ(error, QStringLiteral("Item 842 (sialo date of visit 1): the file ends before this item"));
    // The - 1 drops the opening quote too, so the item is absent rather than unterminated. Visit 2
    // begins with its date at item 17 + 33 = 50, and tooth 5 follows at 55.
    EXPECT_FALSE(ParsePatientBytes(good.left(good.indexOf(ToothBytes(5, 2)) - 1), r, error));
    EXPECT_EQ(error,
              QStringLiteral("Item 55 (perio record of tooth 5, visit 2): the file ends before this item"));
}

// Files read one after another into one record, each through a fresh working
// record or all through the one the caller keeps: each read gives its whole
// file, nothing of the one before, and a refused file leaves the record as
// the last good file left it.
TEST(PatientFile, EachReadGivesItsWholeFileOrLeavesTheRecord) {
    const QByteArray full = FullPatientBytes(HighByteNotes()), other = FullPatientBytes("One line");
    // Half a file fails well after the first items were read, which would expose a reader that
    // fills the caller's record as it goes.
    const QByteArray broken = other.left(other.size() / 2);
    // A new patient's file after a full one would show leftovers, and a broken file after two
    // different good ones shows that the record keeps the latest of them.
    const struct {
        QByteArray bytes;
        bool read;
    } steps[] = {{full, true},  {NewPatientBytes(), true}, {broken, false},
                 {other, true}, {broken, false},           {full, true}};
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "one working record" : "a working record for each read");
        PatientRecord r, working;
        QByteArray last = WritePatientBytes(r);
        for (const auto& step : steps) {
            QString error;
            EXPECT_EQ(ParsePatientBytes(step.bytes, r, error, keep ? &working : nullptr), step.read);
            if (step.read)
                last = step.bytes;
            EXPECT_EQ(WritePatientBytes(r), last);
        }
    }
}

TEST(PatientFile, RandomBytesNeverPassOrCrash) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. Lengths reach
    // 39999, past the roughly 31000 bytes of a new patient's file.
    std::mt19937 gen(20261215);
    for (int round = 0; round < 50; ++round) {
        QByteArray bytes(int(gen() % 40000), Qt::Uninitialized);
        for (char& c : bytes)
            c = char(gen());
        PatientRecord r;
        QString error;
        EXPECT_FALSE(ParsePatientBytes(bytes, r, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// A PDF report is never written over a patient file: the first bytes tell one.
TEST(PatientFile, TheFirstBytesTellAPatientFile) {
    const QByteArray full = FullPatientBytes(HighByteNotes());
    // One text item and two complete Booleans after it are what counts, so 40 bytes of a full file
    // are enough. The text export also starts with a quoted text and fails only on what follows
    // it.
    struct Case {
        const char* name;
        QByteArray head;
        bool patient;
    } cases[] = {
        {"a whole patient file", full, true},
        {"its first 40 bytes", full.left(40), true},
        {"a new patient's file", NewPatientBytes(), true},
        {"leading blanks and line breaks", " \r\n\"\",#TRUE#,#FALSE#,", true},
        {"a PDF", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n", false},
        {"an empty file", "", false},
        {"a text export", "\"Tooth\",\"Site\",\"Score\"\r\n", false},
        {"the flags cut off", "\"P-1\",#TRUE#", false},
        {"a quote never closed", "\"P-1,#TRUE#,#FALSE#,", false},
        {"a flag that is no Boolean", "\"P-1\",#YES#,#FALSE#,", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LooksLikePatientFile(c.head), c.patient) << c.name;
}

TEST(PatientFile, OnlyARegularFileWithinTheLimitIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A named pipe without a writer: refused at once, not waited on.
    const QString fifo = dir.filePath(QStringLiteral("pipe.pdf"));
    // Opening a pipe for reading normally waits for a writer, so a reader that simply opened the
    // path would hang here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Files of the limit and one byte more; sparse, so nothing is written.
    const QString atLimit = dir.filePath(QStringLiteral("at limit.pdf"));
    const QString above = dir.filePath(QStringLiteral("above.pdf"));
    for (const auto& [path, size] :
         {std::pair{atLimit, MaxPatientFileBytes}, std::pair{above, MaxPatientFileBytes + 1}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
    }
    // damaged is true for a regular file refused for its size or contents, and false where the
    // path leads to no such file. The zero-filled file holds no comma, so all of it is taken as
    // item 1 and item 2 is missing.
    struct Case {
        const char* name;
        QString path;
        bool damaged;
        const char* reason;
    } cases[] = {
        {"pipe", fifo, false, "The file is not a regular file"},
        {"folder", dir.path(), false, "The file is a folder"},
        {"missing", dir.filePath(QStringLiteral("none.pdf")), false, "No such file"},
        {"above the limit", above, true, "The file is larger than 16 MiB"},
        // Read, and then refused for what it holds (zero bytes), not its size.
        {"at the limit", atLimit, true, "Item 2 (reserved flag 1): the file ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PatientRecord r;
        r.PatientNumber = QStringLiteral("kept");
        QString error;
        // Starts as the opposite of the expected value, so a call that leaves it unset fails.
        bool damaged = !c.damaged;
        EXPECT_FALSE(ReadPatientFile(c.path, r, error, &damaged));
        EXPECT_EQ(damaged, c.damaged);
        EXPECT_TRUE(error.startsWith(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_EQ(r.PatientNumber, QStringLiteral("kept"));
    }
}

TEST(PatientFile, ARecordTooLargeToBeOpenedAgainIsNotWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.pdf"));
    PatientRecord r = StartUpRecord();
    // The notes are still empty here and each 'n' takes one byte in the file, so the limit minus
    // this size is the length that just fits.
    const qint64 bare = WritePatientBytes(r).size();
    // Notes that fill the file to the limit exactly, and one character more.
    r.PatientNotes = QString(qsizetype(MaxPatientFileBytes - bare), QLatin1Char('n'));
    EXPECT_TRUE(FitsInPatientFile(r));
    QString error;
    ASSERT_TRUE(WritePatientFile(path, r, error)) << error.toStdString();
    PatientRecord back;
    EXPECT_TRUE(ReadPatientFile(path, back, error)) << error.toStdString();
    EXPECT_EQ(back.PatientNotes.size(), r.PatientNotes.size());

    // Taken before the extra character is added, to show what the refused write must leave on
    // disk.
    const QByteArray written = WritePatientBytes(r);
    r.PatientNotes += QLatin1Char('n');
    EXPECT_FALSE(FitsInPatientFile(r));
    EXPECT_FALSE(WritePatientFile(path, r, error));
    EXPECT_TRUE(error.contains(QStringLiteral("larger than 16 MiB"))) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), written); // the earlier file stays
}
