#pragma once

#include "export/CsvExport.h"
#include "kit/AppState.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <set>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The readings of patient files as one SQLite database, with the same rows
// as the CSV table (CsvExport) in three tables:
//   patients(id, path, patient_number, first_name, last_name, perio_visits,
//            sialo_visits, patient_key) - one row per file; id is the
//            file's number in the export; without names path,
//            patient_number and the names are NULL; patient_key is the
//            keyed hash of CsvExport::PatientKey with a key, else NULL;
//   visits(patient, kind, visit, visit_date, visit_date_iso) - one row per
//            visit in use; visit_date NULL for a visit without a date,
//            visit_date_iso NULL when the text does not read as a date;
//   reading_scores(patient, kind, visit, place, s1, s2, s3, s4, s5, s6) -
//            the scores of six places of a visit from place (a multiple of
//            six, place as CsvExport::Reading has it: a tooth's six sites,
//            or six sialo sites), NULL where a place has no reading; one row
//            for every six places with a stored reading, keyed by its first
//            four columns and stored in that order (WITHOUT ROWID);
//   sites(kind, place, tooth, quadrant, position, site, site_name) - where
//            each place stands, for perio and sialo;
//   score_values(kind, score, score_band, volume_ul, thickness_um,
//            beyond_curve) - what each score that occurs stands for;
//   readings - a view of the three with the columns the CSV has, one row per
//            stored reading (id, patient, kind, visit, tooth, quadrant,
//            position, site, site_name, score, score_band, volume_ul,
//            thickness_um, beyond_curve); what the CSV leaves empty is NULL;
//            id, made from patient, kind, visit and place, orders the rows
//            as the CSV does;
//   export_info(key, value) - what the export was made with (describe()).
// visits is keyed by (patient, kind, visit), reading_scores refer to it.
// A row of six readings stores ten small values (a sixth of the rows, and a
// third of the values, of a row for each reading); the texts and conversions
// readings share stand once in the small tables. Everything is written
// in one transaction; every value goes in as a bound parameter, the readings
// of a patient in one statement that reads them from a table module over
// the vector they are kept in (no text of a file is ever part of a
// statement).
class SqliteExport {
public:
    // rows: the CSV export whose options (names, date order) and
    // calibration the database follows.
    explicit SqliteExport(const CsvExport& rows);
    ~SqliteExport();
    SqliteExport(const SqliteExport&) = delete;
    SqliteExport& operator=(const SqliteExport&) = delete;

    // Starts a new database in the empty or missing file at path. Each
    // returns false once anything failed; error() then says what.
    bool open(const QString& path);
    // Fills the table export_info(key, value), one row for each of facts
    // (a text, a number, or NULL for an invalid value): what the export was
    // made with, so that every volume can be traced to its calibration.
    bool describe(const QList<QPair<QString, QVariant>>& facts);
    // Adds one patient: file is its path as given, key its number in the
    // export (from 1, each file once).
    bool add(const QString& file, int key, const PatientRecord& record);
    // Commits and closes the database.
    bool finish();
    const QString& error() const { return error_; }

    // One row of reading_scores: the scores of six places from place (a
    // multiple of six), 0 where a place has no reading.
    struct ScoreRow {
        Paper paper;
        int visit;
        int place;
        double score[6];
    };

private:
    bool fail();
    bool exec(const char* sql);
    bool step(sqlite3_stmt* statement);

    struct ScoreValues {
        std::string band, beyond;
        bool known = false, converted = false;
        double volume = 0, thickness = 0;
    };
    const ScoreValues& values(Paper paper, double score);
    // Adds the score's row to score_values unless it is there.
    bool storeScore(Paper paper, double score);

    const CsvExport& rows_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* patient_ = nullptr;
    sqlite3_stmt* visit_ = nullptr;
    sqlite3_stmt* score_ = nullptr;
    sqlite3_stmt* reading_ = nullptr; // every reading of a patient, from found_
    QString error_;
    bool failed_ = false;
    std::vector<CsvExport::Reading> found_;              // the readings of the patient being added
    std::vector<ScoreRow> scoreRows_;                    // the same, six places to a row
    std::vector<ScoreValues> perioValues_, sialoValues_; // by score 0..255
    ScoreValues other_;                                  // a score beyond 255
    std::vector<bool> perioStored_, sialoStored_;        // in score_values, by score 0..255
    std::set<std::pair<int, double>> otherStored_;       // the others, by paper
};
