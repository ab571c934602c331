/*
 * Writes patient records into a new SQLite database within one transaction. open creates the
 * tables, prepares the insert statements and fills sites; describe and add then insert rows, and
 * finish commits and closes. add gathers a patient's scores into scoreRows_, and a small virtual
 * table module bound to that same vector lets one INSERT ... SELECT copy them. The first failure
 * is latched in failed_ with its message, after which further describe, add and finish calls
 * return false.
 */
#include "export/SqliteExport.h"

#include "base/TextNumber.h"
#include "patient/Readings.h"

#include <sqlite3.h>

#include <cmath>

#include <cstdlib>
#include <cstring>

namespace {

// The view packs its id from fields that cannot overlap: visit stays below 32 and place below 256.
// Patient 1, perio, visit 2, place 7 gives ((1 * 2 + 0) * 32 + 2) * 256 + 7 = 16903. A NULL in
// s1..s6 equals no score, so the join drops places without a reading. SQLite keeps the written
// table order for CROSS JOIN, so reading_scores drives the lookup. The score columns have no
// declared type, so integers and reals are kept as they were bound.
const char* const kSchema = R"(
CREATE TABLE patients(
  id INTEGER PRIMARY KEY,
  path TEXT,
  patient_number TEXT,
  first_name TEXT,
  last_name TEXT,
  perio_visits INTEGER NOT NULL,
  sialo_visits INTEGER NOT NULL,
  patient_key TEXT
);
CREATE TABLE visits(
  patient INTEGER NOT NULL REFERENCES patients(id),
  kind TEXT NOT NULL CHECK(kind IN ('perio', 'sialo')),
  visit INTEGER NOT NULL CHECK(visit BETWEEN 1 AND 25),
  visit_date TEXT,
  visit_date_iso TEXT,
  PRIMARY KEY(patient, kind, visit)
) WITHOUT ROWID;
CREATE TABLE export_info(
  key TEXT PRIMARY KEY,
  value
) WITHOUT ROWID;
CREATE TABLE sites(
  kind TEXT NOT NULL,
  place INTEGER NOT NULL,
  tooth INTEGER,
  quadrant TEXT,
  position INTEGER,
  site INTEGER NOT NULL,
  site_name TEXT NOT NULL,
  PRIMARY KEY(kind, place)
) WITHOUT ROWID;
CREATE TABLE score_values(
  kind TEXT NOT NULL,
  score NOT NULL,
  score_band TEXT,
  volume_ul REAL,
  thickness_um REAL,
  beyond_curve TEXT,
  PRIMARY KEY(kind, score)
) WITHOUT ROWID;
CREATE TABLE reading_scores(
  patient INTEGER,
  kind TEXT,
  visit INTEGER,
  place INTEGER CHECK(place % 6 = 0),
  s1, s2, s3, s4, s5, s6,
  PRIMARY KEY(patient, kind, visit, place),
  FOREIGN KEY(patient, kind, visit) REFERENCES visits(patient, kind, visit),
  FOREIGN KEY(kind, place) REFERENCES sites(kind, place),
  FOREIGN KEY(kind, s1) REFERENCES score_values(kind, score),
  FOREIGN KEY(kind, s2) REFERENCES score_values(kind, score),
  FOREIGN KEY(kind, s3) REFERENCES score_values(kind, score),
  FOREIGN KEY(kind, s4) REFERENCES score_values(kind, score),
  FOREIGN KEY(kind, s5) REFERENCES score_values(kind, score),
  FOREIGN KEY(kind, s6) REFERENCES score_values(kind, score)
) WITHOUT ROWID;
CREATE VIEW readings AS
SELECT ((r.patient * 2 + (r.kind = 'sialo')) * 32 + r.visit) * 256 + s.place AS id,
       r.patient AS patient, r.kind AS kind, r.visit AS visit,
       s.tooth AS tooth, s.quadrant AS quadrant, s.position AS position, s.site AS site,
       s.site_name AS site_name, v.score AS score, v.score_band AS score_band,
       v.volume_ul AS volume_ul, v.thickness_um AS thickness_um, v.beyond_curve AS beyond_curve
FROM reading_scores r
CROSS JOIN sites s ON s.kind = r.kind AND s.place BETWEEN r.place AND r.place + 5
CROSS JOIN score_values v ON v.kind = r.kind AND v.score = CASE s.place - r.place
    WHEN 0 THEN r.s1 WHEN 1 THEN r.s2 WHEN 2 THEN r.s3 WHEN 3 THEN r.s4 WHEN 4 THEN r.s5 ELSE r.s6 END;
)";

// Where a perio place (0..191) or a sialo place (0..17) stands.
struct PlaceTexts {
    // All three are 0-based defaults only for sialo's tooth and position; a tooth of 0 is what
    // open tests to write NULL for the tooth columns.
    int tooth = 0, position = 0, site = 0;
    std::string quadrant, name;
};

// The index in the vector is the place, so the order of the loops is part of the stored format:
// with six sites per tooth, place 7 is tooth 2, site 2. Each list is built once, on first use.
const std::vector<PlaceTexts>& Places(Paper paper) {
    static const std::vector<PlaceTexts> perio = [] {
        std::vector<PlaceTexts> p;
        for (int t = 1; t <= ToothCount; ++t)
            for (int site = 1; site <= SitesPerTooth; ++site)
                p.push_back({t, ToothPosition(t), site, QuadrantNumeral(ToothQuadrant(t)).toStdString(),
                             PerioSiteName(site).toStdString()});
        return p;
    }();
    static const std::vector<PlaceTexts> sialo = [] {
        std::vector<PlaceTexts> p;
        for (int site = 1; site <= SialoSiteCount; ++site)
            p.push_back({0, 0, site, {}, SialoSiteName(site).toStdString()});
        return p;
    }();
    return paper == Paper::Perio ? perio : sialo;
}

// Returns literals, which live as long as the program, so callers may bind them with
// SQLITE_STATIC. The two words must stay those the CHECK on visits.kind allows.
const char* Kind(Paper paper) {
    return paper == Paper::Perio ? "perio" : "sialo";
}

// Binds a text that outlives the statement's step; an empty one as NULL.
int BindText(sqlite3_stmt* s, int at, const std::string& text) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the string must stay
    // alive and unchanged until the statement has been stepped.
    return text.empty() ? sqlite3_bind_null(s, at)
                        : sqlite3_bind_text(s, at, text.data(), int(text.size()), SQLITE_STATIC);
}

// Binds a text, or NULL when it is not present.
int BindText(sqlite3_stmt* s, int at, const QString& text, bool present = true) {
    if (!present)
        return sqlite3_bind_null(s, at);
    // The UTF-8 bytes are local to this function, hence SQLITE_TRANSIENT, which has SQLite copy
    // them at once. Unlike the overload above, an empty text that is present is stored as an empty
    // text, not as NULL.
    const QByteArray utf8 = CsvExport::WithoutNul(text).toUtf8();
    return sqlite3_bind_text(s, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The readings of the patient being added, as a table the database reads
// from: INSERT ... SELECT copies them in one statement, without binding
// every value of every row. Its rows are the std::vector of score rows that
// the module was made with (kind, visit, place, s1..s6).
namespace found {

using Readings = std::vector<SqliteExport::ScoreRow>;

// SQLite hands the callbacks a pointer to base, which they cast back to Table; base must therefore
// stay the first member. The same holds for Cursor.
struct Table {
    sqlite3_vtab base;
    const Readings* readings;
};

struct Cursor {
    sqlite3_vtab_cursor base;
    const Readings* readings;
    std::size_t at;
};

// aux is the pointer given to sqlite3_create_module. The column order declared here has to match
// the numbers in Column.
int Connect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char**) {
    const int rc = sqlite3_declare_vtab(
        db, "CREATE TABLE x(kind TEXT, visit INTEGER, place INTEGER, s1, s2, s3, s4, s5, s6)");
    if (rc != SQLITE_OK)
        return rc;
    auto* table = static_cast<Table*>(sqlite3_malloc(sizeof(Table)));
    if (!table)
        return SQLITE_NOMEM;
    // Zeroing matters for base too: SQLite expects its error message pointer to start as null.
    std::memset(table, 0, sizeof(Table));
    // Keeps the address of the exporter's vector, not its contents, so add can refill the vector
    // between statements and the next scan sees the new rows.
    table->readings = static_cast<const Readings*>(aux);
    *out = &table->base;
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* table) {
    sqlite3_free(table);
    return SQLITE_OK;
}

// No constraint is taken over, so each query scans the whole vector and SQLite applies conditions
// itself. The cost and row count are fixed estimates, not the vector's size.
int BestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    info->estimatedCost = 1000;
    info->estimatedRows = 1000;
    return SQLITE_OK;
}

int Open(sqlite3_vtab* table, sqlite3_vtab_cursor** out) {
    auto* cursor = static_cast<Cursor*>(sqlite3_malloc(sizeof(Cursor)));
    if (!cursor)
        return SQLITE_NOMEM;
    std::memset(cursor, 0, sizeof(Cursor));
    cursor->readings = reinterpret_cast<Table*>(table)->readings;
    *out = &cursor->base;
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
    sqlite3_free(cursor);
    return SQLITE_OK;
}

// Starts a scan, and starts it over when the same cursor is used again.
int Filter(sqlite3_vtab_cursor* cursor, int, const char*, int, sqlite3_value**) {
    reinterpret_cast<Cursor*>(cursor)->at = 0;
    return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor* cursor) {
    ++reinterpret_cast<Cursor*>(cursor)->at;
    return SQLITE_OK;
}

// SQLite asks this after Filter and after each Next, before reading columns. An empty vector thus
// ends the scan at once and Column never indexes past the end.
int Eof(sqlite3_vtab_cursor* cursor) {
    const auto* c = reinterpret_cast<Cursor*>(cursor);
    return c->at >= c->readings->size();
}

int Column(sqlite3_vtab_cursor* cursor, sqlite3_context* context, int column) {
    const auto* c = reinterpret_cast<Cursor*>(cursor);
    const SqliteExport::ScoreRow& r = (*c->readings)[c->at];
    switch (column) {
    case 0:
        sqlite3_result_text(context, r.paper == Paper::Perio ? "perio" : "sialo", 5, SQLITE_STATIC);
        break;
    case 1:
        sqlite3_result_int(context, r.visit);
        break;
    case 2:
        sqlite3_result_int(context, r.place);
        break;
    default: {
        // A whole score, NULL for a place without a reading; one too large
        // for an integer (a stored "9E99") is kept as a real.
        const double score = r.score[std::size_t(column - 3) % 6];
        // Columns 3..8 map to score[0..5]. The limit of 9.0e18 lies just below the largest 64-bit
        // integer, about 9.22e18, since converting a larger double would be undefined.
        if (score == 0)
            sqlite3_result_null(context);
        else if (std::fabs(score) < 9.0e18)
            sqlite3_result_int64(context, sqlite3_int64(score));
        else
            sqlite3_result_double(context, score);
        break;
    }
    }
    return SQLITE_OK;
}

// The index in the vector serves as the row id, unique within one scan.
int Rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid) {
    *rowid = sqlite3_int64(reinterpret_cast<Cursor*>(cursor)->at);
    return SQLITE_OK;
}

// Callbacks not set here stay null, among them xUpdate, which makes the table read-only. SQLite
// keeps a pointer to this object, so it must outlive the connections that use it.
const sqlite3_module Module = [] {
    sqlite3_module m{};
    m.iVersion = 0;
    m.xCreate = nullptr; // eponymous only
    m.xConnect = Connect;
    m.xBestIndex = BestIndex;
    m.xDisconnect = Disconnect;
    m.xOpen = Open;
    m.xClose = Close;
    m.xFilter = Filter;
    m.xNext = Next;
    m.xEof = Eof;
    m.xColumn = Column;
    m.xRowid = Rowid;
    return m;
}();

} // namespace found

// Binds a whole score; one too large for an integer (a stored "9E99") is kept
// as a real.
int BindScore(sqlite3_stmt* s, int at, double score) {
    // Uses the same limit as found::Column, so a score has the same form as key in score_values
    // and in s1..s6.
    return std::fabs(score) < 9.0e18 ? sqlite3_bind_int64(s, at, sqlite3_int64(score))
                                     : sqlite3_bind_double(s, at, score);
}

} // namespace

// Only a reference is kept: rows must outlive this object.
SqliteExport::SqliteExport(const CsvExport& rows) : rows_(rows) {}

// Statements go before the connection, because sqlite3_close refuses to close while some are left.
// After a successful finish the pointers are null and these calls do nothing.
SqliteExport::~SqliteExport() {
    sqlite3_finalize(score_);
    sqlite3_finalize(patient_);
    sqlite3_finalize(visit_);
    sqlite3_finalize(reading_);
    sqlite3_close(db_);
}

// Keeps the first message, as later ones would only be consequences. db_ is null when SQLite could
// not even allocate a connection. Returns false so that callers can write "ok || fail()".
bool SqliteExport::fail() {
    if (!failed_)
        error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
    failed_ = true;
    return false;
}

bool SqliteExport::exec(const char* sql) {
    return !failed_ && (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || fail());
}

// The reset comes first so the statement can be bound again even after an error; it leaves the
// error message in place for fail. It does not clear bindings, so callers bind every parameter for
// each row. These statements return no rows, so anything but SQLITE_DONE is a failure.
bool SqliteExport::step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || fail();
}

// The order counts: the page size has to be set before the first table is made, and the journal
// and synchronous settings before BEGIN. The tables and the found_readings module must exist
// before the statements naming them are prepared.
bool SqliteExport::open(const QString& path) {
    // No statistics of the library's memory use: they cost a lock on every
    // allocation. Only possible before the library's first use; later calls
    // change nothing.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    // SQLITE_OPEN_NOMUTEX leaves out the connection's lock, so one thread at a time may use this
    // object. Even a failed open usually sets db_, which fail reads and the destructor closes.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return fail();
    // The file is a private temporary one until it is complete: no journal,
    // no waiting for the disk; a failure throws the whole file away.
    const bool ok = exec("PRAGMA page_size = 65536; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
                         "PRAGMA locking_mode = EXCLUSIVE;"
                         "PRAGMA cache_size = -4096; PRAGMA temp_store = MEMORY; BEGIN;") &&
                    exec(kSchema);
    if (!ok)
        return false;
    const auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK ||
               fail();
    };
    // Passes the address of scoreRows_ itself; Connect receives it as aux.
    if (sqlite3_create_module(db_, "found_readings", &found::Module, &scoreRows_) != SQLITE_OK)
        return fail();
    if (!(prepare("INSERT INTO patients VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", &patient_) &&
          prepare("INSERT INTO visits VALUES (?1, ?2, ?3, ?4, ?5)", &visit_) &&
          prepare("INSERT INTO score_values VALUES (?1, ?2, ?3, ?4, ?5, ?6)", &score_) &&
          prepare("INSERT INTO reading_scores SELECT ?1, kind, visit, place, s1, s2, s3, s4, s5, s6 "
                  "FROM found_readings",
                  &reading_)))
        return false;
    // Where every place stands, once.
    sqlite3_stmt* site = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO sites VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &site,
                           nullptr) != SQLITE_OK)
        return fail();
    bool placed = true;
    // k is the place number. A failed step clears placed, which ends the work for both papers, and
    // the statement is still finalized below.
    for (const Paper paper : {Paper::Perio, Paper::Sialo}) {
        const std::vector<PlaceTexts>& places = Places(paper);
        for (std::size_t k = 0; placed && k < places.size(); ++k) {
            const PlaceTexts& place = places[k];
            sqlite3_bind_text(site, 1, Kind(paper), -1, SQLITE_STATIC);
            sqlite3_bind_int(site, 2, int(k));
            if (place.tooth != 0) {
                sqlite3_bind_int(site, 3, place.tooth);
                BindText(site, 4, place.quadrant);
                sqlite3_bind_int(site, 5, place.position);
            } else {
                // Bindings survive a reset, so without these the sialo rows would keep the tooth,
                // quadrant and position of the last perio place.
                sqlite3_bind_null(site, 3);
                sqlite3_bind_null(site, 4);
                sqlite3_bind_null(site, 5);
            }
            sqlite3_bind_int(site, 6, place.site);
            BindText(site, 7, place.name);
            placed = step(site);
        }
    }
    sqlite3_finalize(site);
    return placed;
}

// Looks a score up, or works it out once: 37 is kept in slot 37 of its paper's cache, while 300
// goes to other_ and is worked out on each call. The result for such a large score is valid only
// until the next one. The score must be whole, as it serves as an index.
const SqliteExport::ScoreValues& SqliteExport::values(Paper paper, double score) {
    std::vector<ScoreValues>& cache = paper == Paper::Perio ? perioValues_ : sialoValues_;
    const bool cached = score >= 0 && score < 256;
    if (cached && cache.empty())
        cache.resize(256);
    ScoreValues& v = cached ? cache[size_t(score)] : other_;
    if (cached && v.known)
        return v;
    v.known = true;
    // The numbers are those the CSV shows, read back from its texts.
    const CsvExport::ScoreTexts t = rows_.scoreTexts(paper, score);
    v.band = t.band;
    v.beyond = t.beyond;
    // An empty volume text means the score has no conversion; storeScore then writes NULL for both
    // numbers rather than these zeros.
    v.converted = !t.volume.empty();
    v.volume = v.converted ? TextNumber::Val(QString::fromStdString(t.volume)) : 0;
    v.thickness = v.converted ? TextNumber::Val(QString::fromStdString(t.thickness)) : 0;
    return v;
}

// Needs an open database, so it comes between open and finish. A key given twice violates the
// primary key and fails the whole export.
bool SqliteExport::describe(const QList<QPair<QString, QVariant>>& facts) {
    if (failed_ || !db_)
        return false;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO export_info VALUES (?1, ?2)", -1, &s, nullptr) != SQLITE_OK)
        return fail();
    bool ok = true;
    for (const auto& [key, value] : facts) {
        BindText(s, 1, key);
        // Empty values are tested first, since a null value can still carry a type. A bool is
        // stored as 0 or 1; types not named here are stored as text.
        if (!value.isValid() || value.isNull())
            sqlite3_bind_null(s, 2);
        else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            sqlite3_bind_double(s, 2, value.toDouble());
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Bool ||
                 value.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(s, 2, value.toLongLong());
        else
            BindText(s, 2, value.toString());
        if (!(ok = step(s)))
            break;
    }
    sqlite3_finalize(s);
    return ok;
}

// Inserts the patient, then the visits, the score meanings and last the readings, so each row
// follows those it refers to. A key used before fails on the primary key.
bool SqliteExport::add(const QString& file, int key, const PatientRecord& r) {
    if (failed_ || !db_)
        return false;
    const bool names = rows_.options().names;
    sqlite3_bind_int(patient_, 1, key);
    BindText(patient_, 2, file, names);
    BindText(patient_, 3, r.PatientNumber, names);
    BindText(patient_, 4, r.FirstName, names);
    BindText(patient_, 5, r.LastName, names);
    sqlite3_bind_int(patient_, 6, r.PerioVisitCount);
    sqlite3_bind_int(patient_, 7, r.SialoVisitCount);
    const QByteArray& pseudonymKey = rows_.options().pseudonymKey;
    // NULL without a key, and for a patient without an identity to key.
    const std::string patientKey = pseudonymKey.isEmpty() || !CsvExport::HasIdentity(r)
                                       ? std::string()
                                       : CsvExport::PatientKey(r, pseudonymKey);
    // Bound by pointer, so patientKey has to live until the step below.
    BindText(patient_, 8, patientKey);
    if (!step(patient_))
        return false;

    for (const Paper paper : {Paper::Perio, Paper::Sialo}) {
        const int count = paper == Paper::Perio ? r.PerioVisitCount : r.SialoVisitCount;
        // Stops at MaxVisits even if the record's count is higher; patients still holds the count
        // as recorded.
        for (int v = 1; v <= count && v <= MaxVisits; ++v) {
            const DateText& date = paper == Paper::Perio ? r.PerioDates[v] : r.SialoDates[v];
            const std::string iso = CsvExport::IsoDate(date.text(), rows_.options().dateOrder);
            sqlite3_bind_int(visit_, 1, key);
            sqlite3_bind_text(visit_, 2, Kind(paper), -1, SQLITE_STATIC);
            sqlite3_bind_int(visit_, 3, v);
            // A visit without a date: NULL, as the CSV's empty cell reads.
            const QString stored = CsvExport::StoredDate(date.text());
            // The text and its ISO form are independent: a date that cannot be read keeps its text
            // here with NULL beside it.
            BindText(visit_, 4, stored, !stored.isEmpty());
            BindText(visit_, 5, iso); // NULL when it does not read as a date
            if (!step(visit_))
                return false;
        }
    }

    CsvExport::ReadingsOf(r, found_);
    // What each score stands for, once for each score; the readings six
    // places to a row, as they come (in key order).
    scoreRows_.clear();
    for (const CsvExport::Reading& reading : found_) {
        if (!storeScore(reading.paper, reading.score))
            return false;
        // Place 7 belongs to the row starting at 6 and fills slot 1, which is s2. Only the last
        // row is compared, so readings of one row must arrive together; otherwise a second row
        // with the same key would fail the insert. Slots left at 0 become NULL in Column.
        const int first = reading.place - reading.place % 6;
        if (scoreRows_.empty() || scoreRows_.back().paper != reading.paper ||
            scoreRows_.back().visit != reading.visit || scoreRows_.back().place != first)
            scoreRows_.push_back({reading.paper, reading.visit, first, {}});
        scoreRows_.back().score[std::size_t(reading.place - first)] = reading.score;
    }
    // Every reading of the patient in one statement.
    sqlite3_bind_int(reading_, 1, key);
    return step(reading_);
}

// The score is marked before its row is inserted. That does no harm if the insert fails, since the
// failure ends the export. The marks last as long as the object, so one object serves one
// database.
bool SqliteExport::storeScore(Paper paper, double score) {
    std::vector<bool>& stored = paper == Paper::Perio ? perioStored_ : sialoStored_;
    const bool small = score >= 0 && score < 256;
    if (small && stored.empty())
        stored.resize(256);
    // The set is shared by both papers, so its entries carry the paper; a score occurring in both
    // gets a row for each.
    if (small ? bool(stored[std::size_t(score)]) : otherStored_.count({int(paper), score}) > 0)
        return true;
    if (small)
        stored[std::size_t(score)] = true;
    else
        otherStored_.insert({int(paper), score});
    // The texts of v are bound by pointer, so values must not be called again before the step.
    const ScoreValues& v = values(paper, score);
    sqlite3_bind_text(score_, 1, Kind(paper), -1, SQLITE_STATIC);
    BindScore(score_, 2, score);
    BindText(score_, 3, v.band);
    if (v.converted) {
        sqlite3_bind_double(score_, 4, v.volume);
        sqlite3_bind_double(score_, 5, v.thickness);
    } else {
        sqlite3_bind_null(score_, 4);
        sqlite3_bind_null(score_, 5);
    }
    BindText(score_, 6, v.beyond);
    return step(score_);
}

// After success db_ is null, so a later add, describe or finish returns false without an error
// text.
bool SqliteExport::finish() {
    if (failed_ || !db_)
        return false;
    if (!exec("COMMIT;"))
        return false;
    sqlite3_finalize(patient_);
    sqlite3_finalize(visit_);
    sqlite3_finalize(score_);
    sqlite3_finalize(reading_);
    // Cleared because the destructor finalizes them again, and finalizing a freed statement is
    // undefined.
    patient_ = visit_ = score_ = reading_ = nullptr;
    // If closing fails, db_ stays set, so that fail can read the message and the destructor can
    // try again.
    if (sqlite3_close(db_) != SQLITE_OK)
        return fail();
    db_ = nullptr;
    return true;
}
