// Every file the program writes and reads, made under the C library locales of
// an English, a German and a French desktop: the same bytes and the same values
// in each. Qt sets the C library's locale from the environment when a program
// starts, so a number read or written through that locale (strtod, printf)
// would come out as "0,45" or be cut at its point on a decimal-comma desktop.
#include "base/TextNumber.h"
#include "calibration/CalibrationFile.h"
#include "export/CsvExport.h"
#include "export/ExportFixtures.h"
#include "export/ExportText.h"
#include "export/SqliteExport.h"
#include "kit/AppState.h"
#include "patient/PatientFile.h"
#include "patient/Readings.h"
#include "patient/RecoveryCopy.h"
#include "support/DatabaseDump.h"
#include "support/Files.h"
#include "support/PatientBuilder.h"

#include <QDateTime>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// The languages, as the C library names them.
const char* const kLanguages[] = {"C.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"};

// For one scope, the process runs as on a desktop of the given language: the
// C library's locale (as Qt sets it at start) and Qt's default locale.
class DesktopLanguage {
public:
    explicit DesktopLanguage(const char* name) : before_(std::setlocale(LC_ALL, nullptr)) {
        set_ = std::setlocale(LC_ALL, name) != nullptr;
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0)));
    }
    ~DesktopLanguage() {
        std::setlocale(LC_ALL, before_.c_str());
        QLocale::setDefault(QLocale::system());
    }
    DesktopLanguage(const DesktopLanguage&) = delete;
    DesktopLanguage& operator=(const DesktopLanguage&) = delete;
    bool set() const { return set_; }

private:
    std::string before_;
    bool set_ = false;
};

// What one file kind came to: its bytes and, where the program reads it back,
// what it read, written out as text in a form that needs no locale.
struct Outcome {
    QByteArray bytes;
    QString values;
};

// A double as the shortest text that reads back as it (Qt's C-locale form).
QString Exact(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// The curve of a German desktop's file from the report: a coefficient below
// 1, large ones, one in exponent form.
const std::array<float, 5> kCoefficients = {-0.03969375f, 152.1702f, 11.66667f, -48.88889f, 1.5e-07f};
const QStringList kCalScores = {QStringLiteral("36"), QStringLiteral("75"), QStringLiteral("112"),
                                QStringLiteral("150"), QStringLiteral("188")};

// A patient with site scores that have a decimal point: "13.5" (whole score
// 14), and "2.6x", which is no plain number and goes through the number rule
// (whole score 3); and a reserved date with a time of day.
void Patient(AppState& s) {
    exportfix::TwoVisitPatient(s);
    exportfix::Calibrate(s);
    PatientBuilder(s)
        .tooth(5, 1, u'1', {"13.5"}, QStringLiteral("100000"))
        .tooth(6, 1, u'1', {"2.6x"}, QStringLiteral("100000"));
    s.Patient.ReservedDate.serial = 46371.75;
}

QString ValuesOfCalibration(const CalibrationValues& v) {
    QString out;
    for (const float c : v.coefficients)
        out += Exact(double(c)) + QLatin1Char(' ');
    for (const float c : v.scores)
        out += Exact(double(c)) + QLatin1Char(' ');
    return out;
}

// Where two files first differ, with a few bytes of each from there on
// (escaped); empty when they are the same.
std::string FirstDifference(const QByteArray& a, const QByteArray& b) {
    if (a == b)
        return {};
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const auto piece = [at](const QByteArray& bytes) {
        return bytes.mid(std::max<qsizetype>(0, at - 20), 60).toPercentEncoding(" \"=,.#:-[]").toStdString();
    };
    return "at byte " + std::to_string(at) + ": \"" + piece(a) + "\" against \"" + piece(b) + "\"";
}

struct FileKind {
    const char* name;
    std::function<Outcome(const QString& folder)> make;
    // Texts the English desktop's bytes (or values) must hold.
    std::vector<const char*> holds;
};

const std::vector<FileKind>& FileKinds() {
    static const std::vector<FileKind> kinds = {
        {"patient file",
         [](const QString&) {
             AppState s;
             Patient(s);
             Outcome o{WritePatientBytes(s.Patient), {}};
             PatientRecord back;
             QString error;
             if (!ParsePatientBytes(o.bytes, back, error))
                 o.values = error;
             else
                 o.values = Exact(PerioReading(back.PerioData[5][1], 1).whole) + QLatin1Char(' ') +
                            Exact(PerioReading(back.PerioData[6][1], 1).whole) + QLatin1Char(' ') +
                            Exact(back.ReservedDate.serial) + QLatin1Char(' ') +
                            QString::fromLatin1(WritePatientBytes(back) == o.bytes ? "same" : "changed");
             return o;
         },
         {"\"100000113.5", "\"10000012.6x", "#2026-12-15 18:00:00#", "14 3 46371.75 same"}},
        {"calibration file",
         [](const QString&) {
             AppState s;
             s.Calibration.PerioCoefficients = kCoefficients;
             Outcome o{CalibrationFileBytes(s, Paper::Perio, kCalScores), {}};
             CalibrationValues v;
             o.values = ParseCalibrationFile(o.bytes, Paper::Perio, v) ? ValuesOfCalibration(v)
                                                                      : QStringLiteral("<refused>");
             return o;
         },
         {"a0 = -0.03969375 \r\n", "a1 =  152.1702 \r\n", "a4 =  1.5E-07 \r\n"}},
        {"text export, comma delimited",
         [](const QString&) {
             AppState s;
             Patient(s);
             ExportOptions options;
             options.comma = options.volume = options.thickness = true;
             return Outcome{ExportBytes(s, options), {}};
         },
         {"\"0.45\",\"0.46\",\"-1\",\"0.07\",", "\"0.14\","}},
        {"text export, print zones",
         [](const QString&) {
             AppState s;
             Patient(s);
             ExportOptions options;
             options.paper = Paper::Sialo;
             options.volume = options.thickness = true;
             return Outcome{ExportBytes(s, options), {}};
         },
         {" 0.9 "}},
        {"CSV",
         [](const QString&) {
             AppState s;
             Patient(s);
             CsvRows rows;
             CsvExport(s.Calibration).AppendRows(rows, QStringLiteral("p.pdf"), 1, s.Patient);
             return Outcome{QByteArray::fromStdString(rows.toString()), {}};
         },
          {",45,41-80,0.45,11.25,no\r\n", ",14,1-40,0.14,3.5,no\r\n", ",3,1-40,0.03,0.75,no\r\n"}},
        {"SQLite",
         [](const QString& folder) {
             AppState s;
             Patient(s);
             const CsvExport rows(s.Calibration);
             SqliteExport db(rows);
             const QString path = folder + QStringLiteral("/study.sqlite");
             const bool ok = db.open(path) &&
                             db.describe({{QStringLiteral("perio_a0"), QVariant(-0.6)},
                                          {QStringLiteral("perio_a1"), QVariant(170.25)}}) &&
                             db.add(QStringLiteral("p.pdf"), 1, s.Patient) && db.finish();
             return Outcome{testfiles::Contents(path),
                            ok ? testdb::Values(path) : QStringLiteral("<failed> ") + db.error()};
         },
         {"real:0.45|real:11.25|", "real:0.14|real:3.5|", "real:-0.6|", "real:170.25|"}},
        {"recovery record",
         [](const QString& folder) {
             AppState s;
             Patient(s);
             s.RecoveryDir = folder + QStringLiteral("/Recovery/");
             s.PatientFilePath = folder + QStringLiteral("/Doe John.pdf");
             s.PatientFileTitle = QStringLiteral("Doe John");
             QString error;
             const QDateTime time(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC);
             if (!Recovery::Write(s, time, error))
                 return Outcome{{}, error};
             QByteArray info = testfiles::Contents(Recovery::InfoPath(s));
             // The info names the folder, which each run makes afresh.
             info.replace(folder.toUtf8(), "<folder>");
             Outcome o{testfiles::Contents(Recovery::CopyPath(s)) + info, {}};
             const Recovery::Found found = Recovery::Find(s);
             o.values = found.kind == Recovery::Found::Kind::Readable
                            ? Exact(PerioReading(found.record.PerioData[5][1], 1).whole) + QLatin1Char(' ') +
                                  found.info.time.toString(Qt::ISODate)
                            : QStringLiteral("<unreadable> ") + found.error;
             return o;
         },
         {"\"100000113.5", "2026-12-15T09:30:00Z"}},
    };
    return kinds;
}

} // namespace

// The test programs start as the program does: the C library's locale is the
// one the environment names (QApplication sets it), so that the suite's run
// under a decimal-comma language really reads and writes under it.
TEST(NumbersAcrossLanguages, TheTestProgramRunsInTheEnvironmentsLanguage) {
    const char* named = nullptr;
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (const char* v = std::getenv(variable); v && *v) {
            named = v;
            break;
        }
    if (!named)
        GTEST_SKIP() << "the environment names no language";
    // A language the machine has not generated leaves the C locale in place.
    locale_t available = newlocale(LC_ALL_MASK, named, locale_t(0));
    if (!available)
        GTEST_SKIP() << named << " is not generated on this machine (scripts/deps generates the tests' own)";
    freelocale(available);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), named);
}

TEST(NumbersAcrossLanguages, EveryFileKindIsTheSameOnEveryDesktop) {
    for (const FileKind& kind : FileKinds()) {
        SCOPED_TRACE(kind.name);
        Outcome english;
        for (const char* language : kLanguages) {
            SCOPED_TRACE(language);
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            Outcome o;
            {
                DesktopLanguage desktop(language);
                ASSERT_TRUE(desktop.set()) << language << " is not generated; scripts/deps makes it";
                o = kind.make(folder.path());
            }
            if (language == kLanguages[0]) {
                english = o;
                for (const char* text : kind.holds)
                    EXPECT_TRUE(o.bytes.contains(text) || o.values.contains(QString::fromUtf8(text)))
                        << text << " not in " << o.bytes.left(600).toStdString() << "\n"
                        << o.values.left(600).toStdString();
                continue;
            }
            EXPECT_EQ(FirstDifference(o.bytes, english.bytes), "");
            EXPECT_EQ(o.values.toStdString(), english.values.toStdString());
        }
    }
}

// A coefficient line as an earlier build wrote it on a decimal-comma desktop,
// and what it reads as.
TEST(NumbersAcrossLanguages, ACoefficientWithOneCommaAndNoPointHasADecimalComma) {
    const struct {
        const char* field;
        float value;
    } cases[] = {
        {"-0,03969375", -0.03969375f}, {" 152,1702 ", 152.1702f}, {" 1,5E-07 ", 1.5e-07f},
        {"-4,8889E+01", -48.889f},     {" 0,5", 0.5f},            {",5", 0.5f},
        // Not one comma without a point: read as any number is.
        {" 12.5 ", 12.5f},             {"1,234.5", 1.0f},         {"1,2,3", 1.0f},
        {" 7 ", 7.0f},
    };
    for (const char* language : kLanguages) {
        DesktopLanguage desktop(language);
        ASSERT_TRUE(desktop.set()) << language;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + " \"" + c.field + "\"");
            QByteArray bytes = "[Coefficients]\r\na0 = ";
            bytes += c.field;
            bytes += "\r\n";
            CalibrationValues v;
            ASSERT_TRUE(ParseCalibrationFile(bytes, Paper::Perio, v));
            EXPECT_EQ(v.coefficients[0], c.value);
        }
    }
}

// A whole file written with decimal commas reads as its twin with points, on
// every desktop, and is written back with points; the score lines, which hold
// whole numbers, are the same in both.
TEST(NumbersAcrossLanguages, ACommaWrittenCalibrationFileReadsAsItsPointWrittenTwin) {
    for (const Paper paper : {Paper::Perio, Paper::Sialo}) {
        AppState s;
        (paper == Paper::Perio ? s.Calibration.PerioCoefficients : s.Calibration.SialoCoefficients) =
            kCoefficients;
        QStringList scores = kCalScores;
        scores << QStringLiteral("200");
        const QByteArray points = CalibrationFileBytes(s, paper, scores);
        QByteArray commas = points;
        commas.replace('.', ',');
        ASSERT_NE(commas, points);
        for (const char* language : kLanguages) {
            SCOPED_TRACE(std::string(language) + (paper == Paper::Perio ? " perio" : " sialo"));
            DesktopLanguage desktop(language);
            ASSERT_TRUE(desktop.set());
            CalibrationValues fromPoints, fromCommas;
            ASSERT_TRUE(ParseCalibrationFile(points, paper, fromPoints));
            ASSERT_TRUE(ParseCalibrationFile(commas, paper, fromCommas));
            EXPECT_EQ(ValuesOfCalibration(fromCommas), ValuesOfCalibration(fromPoints));
            EXPECT_EQ(fromCommas.coefficients, kCoefficients);

            // Saved again, the values read are written with points.
            AppState again;
            (paper == Paper::Perio ? again.Calibration.PerioCoefficients : again.Calibration.SialoCoefficients) =
                fromCommas.coefficients;
            EXPECT_EQ(CalibrationFileBytes(again, paper, scores), points);
        }
    }
}

// The number texts of the windows and reports keep their points too.
TEST(NumbersAcrossLanguages, ShownNumbersKeepTheirPoints) {
    const struct {
        double value;
        const char* picture;
        const char* text;
    } cases[] = {{1.2249, "0.00", "1.22"}, {-0.0397, "#####.00", "-.04"}, {152.17, "#####.00", "152.17"},
                 {1.62, "0.00", "1.62"},   {40.5, "000", "040"}};
    for (const char* language : kLanguages) {
        DesktopLanguage desktop(language);
        ASSERT_TRUE(desktop.set());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.text);
            EXPECT_EQ(TextNumber::Format(c.value, QString::fromLatin1(c.picture)), QString::fromLatin1(c.text));
        }
        EXPECT_EQ(TextNumber::SingleText(0.45f), QStringLiteral("0.45"));
        EXPECT_EQ(TextNumber::PrintedNumber(-20.5), QStringLiteral("-20.5 "));
        EXPECT_EQ(TextNumber::DoubleText(170.25), QStringLiteral("170.25"));
        EXPECT_EQ(TextNumber::Val(QStringLiteral("152.17")), 152.17);
        EXPECT_EQ(TextNumber::Val(QStringLiteral("1.5E-07")), 1.5e-07);
        EXPECT_EQ(TextNumber::RoundHalfEven(0.125, 2), 0.12);
    }
}
