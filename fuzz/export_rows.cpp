// Fills the perio and sialo fields of a record with arbitrary characters and
// exports it. The CSV must hold one row for each site whose score, as the
// number rule of patient/Readings.h reads its field (ReadField), is not 0,
// with that score, in the same order in wide and narrow copies; the SQLite
// database the same number of readings.
#include "base/TextNumber.h"
#include "export/CsvExport.h"
#include "export/SqliteExport.h"
#include "kit/AppState.h"
#include "patient/Readings.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The characters a field is made of: those the number rule knows and a few
// it does not.
const char16_t kAlphabet[] = u" 0123456789.-+eEdD&hHoO*x,\"\u00e9\u0660";

struct Bytes {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    char16_t next() {
        const std::uint8_t b = at < size ? data[at++] : 0;
        return kAlphabet[b % (sizeof(kAlphabet) / sizeof(char16_t) - 1)];
    }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
};

// The score column of each CSV row, in order.
std::vector<std::string> Scores(const std::string& csv) {
    std::vector<std::string> scores;
    std::size_t start = 0;
    while (start < csv.size()) {
        const std::size_t end = csv.find("\r\n", start);
        if (end == std::string::npos)
            std::abort(); // a row without its line end
        std::vector<std::string> fields;
        std::size_t f = start;
        for (std::size_t k = start; k <= end; ++k)
            if (k == end || csv[k] == ',') {
                fields.push_back(csv.substr(f, k - f));
                f = k + 1;
            }
        if (fields.size() < 14)
            std::abort();
        scores.push_back(fields[13]);
        start = end + 2;
    }
    return scores;
}

long long Count(const QString& path) {
    sqlite3* db = nullptr;
    long long n = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM readings", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in{data, size};
    PatientRecord r;
    r.PatientNumber = QStringLiteral("P");
    r.FirstName = QStringLiteral("F");
    r.LastName = QStringLiteral("L");
    r.PerioVisitCount = std::uint8_t(1 + in.byte() % 2);
    r.SialoVisitCount = std::uint8_t(1 + in.byte() % 2);
    // The fields in turn; where the input ends, blanks (no reading).
    for (int v = 1; v <= 2; ++v) {
        r.PerioDates[v] = QStringLiteral("1/2/27");
        r.SialoDates[v] = QStringLiteral("1/2/27");
        for (int t = 1; t <= ToothCount; ++t) {
            QString tooth = QStringLiteral("1111112");
            for (int k = 0; k < 24; ++k)
                tooth += QChar(in.next());
            r.PerioData[t][v] = tooth;
        }
        for (int site = 1; site <= SialoSiteCount; ++site) {
            QString field;
            for (int k = 0; k < 3; ++k)
                field += QChar(in.next());
            r.SialoData[site][v] = field + QLatin1Char('2');
        }
    }

    // The scores by the number rule, in the order of the rows.
    std::vector<std::string> expected;
    for (int v = 1; v <= r.PerioVisitCount; ++v)
        for (int t = 1; t <= ToothCount; ++t)
            for (int site = 1; site <= SitesPerTooth; ++site)
                if (const double whole = PerioReading(r.PerioData[t][v], site).whole; whole != 0)
                    expected.push_back(TextNumber::DoubleText(whole).toStdString());
    for (int v = 1; v <= r.SialoVisitCount; ++v)
        for (int site = 1; site <= SialoSiteCount; ++site)
            if (const double whole = SialoReading(r.SialoData[site][v]).whole; whole != 0)
                expected.push_back(TextNumber::DoubleText(whole).toStdString());

    const CalibrationState calibration;
    for (const bool wide : {true, false}) {
        CsvExportOptions options;
        options.wideMoves = wide;
        const CsvExport csv(calibration, options);
        CsvRows rows;
        csv.AppendRows(rows, QStringLiteral("f.pdf"), 1, r);
        if (Scores(rows.toString()) != expected)
            std::abort(); // a row's score is not the field's, or a row is missing or extra
    }

    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.sqlite"));
    QDir().remove(path);
    const CsvExport csv(calibration);
    SqliteExport db(csv);
    if (!db.open(path) || !db.add(QStringLiteral("f.pdf"), 1, r) || !db.finish())
        std::abort();
    if (Count(path) != (long long)expected.size())
        std::abort(); // the database's readings are not the CSV's
    return 0;
}
