#pragma once

#include "entry/SampleEntry.h"
#include "kit/AppState.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The bytes of CSV rows, grown without clearing the new room first.
class CsvRows {
public:
    void clear() { size_ = 0; }
    const char* data() const { return buffer_.get(); }
    std::size_t size() const { return size_; }
    std::string toString() const { return std::string(data(), size_); }

    // Room for extra more bytes after the end; the rows written there count
    // once added() is told how many they were.
    char* room(std::size_t extra);
    void added(std::size_t n) { size_ += n; }

private:
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The readings of patient files as one CSV table (RFC 4180, UTF-8, CR LF
// line ends, a header row): one row per stored reading, that is per site with
// a non-zero score in a visit in use, perio before sialo, in visit, tooth and
// site order. Columns:
// Text columns that begin as a formula would are written as Field says.
//   file (the path as given), patient_number, first_name, last_name - or,
//   without names, patient (the file's number in the export, from 1),
//   kind ("perio" or "sialo"),
//   visit, visit_date (the date text as stored, without its padding blanks),
//   visit_date_iso (YYYY-MM-DD; empty when the text does not read as a date),
//   tooth, quadrant ("I".."IV"), position (1..8 in the quadrant) - perio only,
//   site (1..6 perio, 1..18 sialo), site_name, score, score_band ("1-40",
//   "41-80", "81-120", "121-200"; empty outside 1..200),
//   volume_ul, thickness_um - empty without that paper's calibration or when
//   the score lies beyond the standard curve,
//   beyond_curve ("yes" or "no"; empty without that paper's calibration).
struct CsvExportOptions {
    // Without names the file, the patient number and the names are left
    // out; the file's number in the export stands for them.
    bool names = true;
    // With a key (the bytes of a key file), the column patient holds the
    // keyed hash of the patient's identity (PatientKey) instead of the
    // file's number in the export.
    QByteArray pseudonymKey;
    // How stored visit dates are read for visit_date_iso.
    DateOrder dateOrder = DateOrder::MDY;
    // Rows are copied in 32-byte moves where the processor has them; false
    // keeps to the 16-byte moves every x86-64 has. Both write the same bytes.
    bool wideMoves = true;
};

class CsvExport {
public:
    using Options = CsvExportOptions;

    // calibration: the lookup tables and flags of the calibration files found.
    explicit CsvExport(const CalibrationState& calibration, Options options = {});

    // The header row.
    static std::string Header(bool names = true);
    std::string header() const { return Header(options_.names); }
    const Options& options() const { return options_; }
    // A field as CSV: quoted (quotes doubled) when it holds a comma, a quote,
    // CR or LF; UTF-8. A text a spreadsheet would run as a formula (see
    // StartsAsFormula) is written with an apostrophe before it, quoted.
    static std::string Field(const QString& text);
    // Whether a text begins with =, +, -, @, a tab or a carriage return.
    static bool StartsAsFormula(QStringView text);
    // Appends Field(text) to out.
    static void AppendField(std::string& out, QStringView text);
    // A stored visit date without its padding blanks.
    static QString StoredDate(const QString& stored);
    static QStringView StoredDate(QStringView stored);
    // A stored visit date as YYYY-MM-DD, or empty when it does not read as a
    // date in order.
    static std::string IsoDate(QStringView stored, DateOrder order);
    // Appends IsoDate(stored, order) to out.
    static void AppendIsoDate(std::string& out, QStringView stored, DateOrder order);

    // How the stored dates of a record's visits in use read in order: how
    // many are not blank, how many of those do not read as a date in order,
    // how many of those read as one in another order, and how many in each
    // other order (by DateOrder).
    struct DateCheck {
        int dates = 0, unread = 0, otherwise = 0;
        std::array<int, 3> otherOrder{};
    };
    static DateCheck CheckDates(const PatientRecord& record, DateOrder order);

    // Whether a record whose dates all read in order would better be read in
    // another: the first other order in which its dates read too, found
    // either by its visits, whose dates run in visit order read that way
    // and not in order (fewer steps back in time), or by its separators,
    // more of which are those the other order is written with ("." day
    // first; "-" year or day first; "/" month or day first) than those of
    // order. found is false when the dates give no such reason (or when
    // some do not read in order: CheckDates names those).
    struct OtherOrder {
        bool found = false;
        DateOrder order = DateOrder::MDY;
        bool bySequence = false, bySeparators = false;
        int dates = 0;
    };
    static OtherOrder FavouredOrder(const PatientRecord& record, DateOrder order);

    // The pseudonym of a patient under key: HMAC-SHA-256 of its identity
    // (patient number, last and first name, each with blanks trimmed and
    // runs of blanks as one, case folded, divided by U+001F) as 32 hex
    // digits (the first 128 bits). The same for the same patient in every run
    // with the same key; without the key it cannot be traced back.
    static std::string PatientKey(const PatientRecord& record, const QByteArray& key);
    // Whether the record has an identity to key: a patient number or a name
    // that is not blank. A record without one gets no key; its rows are
    // keyed by Unkeyed(its number in the export), which no other file has.
    static bool HasIdentity(const PatientRecord& record);
    static std::string Unkeyed(int key) { return "unkeyed-" + std::to_string(key); }
    // The text of the key column for a record (PatientKey, or Unkeyed when
    // it has no identity); the file's number without a key.
    std::string patientColumn(const PatientRecord& record, int key) const;
    // A fingerprint of a key: the keyed hash of a fixed text under it, as 32
    // hex digits. Two exports made with the same key have the same
    // fingerprint; the key cannot be found from it.
    static std::string KeyFingerprint(const QByteArray& key);
    // A text as stored in an export: a NUL character, which many readers of
    // CSV and SQLite take for the text's end, becomes U+FFFD.
    static QString WithoutNul(const QString& text);

    // Appends the rows of one patient: file is its path as given, key its
    // number in the export.
    void AppendRows(CsvRows& out, const QString& file, int key, const PatientRecord& record) const;

    // One stored reading: a site with a non-zero score in a visit in use.
    // place is (tooth - 1) * SitesPerTooth + site - 1 for perio, site - 1 for sialo.
    struct Reading {
        Paper paper;
        int visit;
        int place;
        double score; // the whole score read from the field
    };
    // The readings of a record in the order of the rows.
    static void ReadingsOf(const PatientRecord& record, std::vector<Reading>& out);

    // What a score adds to its row, as texts: its band, and with that
    // paper's calibration its volume and thickness (empty beyond the curve)
    // and whether it lies beyond the curve ("yes"/"no"); all three empty
    // without a calibration.
    struct ScoreTexts {
        std::string band, volume, thickness, beyond;
    };
    ScoreTexts scoreTexts(Paper paper, double score) const;

    // A short piece of a row, kept in a block of fixed size so that it is
    // copied in a few wide moves: a place (",32,III,8,6,Lingual Distal" is
    // the longest) or a score tail (at most 46 bytes, for numbers of 13
    // characters).
    template <std::size_t Room> struct Piece {
        static constexpr std::size_t room = Room;
        char bytes[Room] = {};
        std::size_t size = 0;
    };
    using Place = Piece<32>;
    using Tail = Piece<64>;
    // The slack every row leaves for the last copy.
    static constexpr std::size_t PieceRoom = 64;
    // Tails of at most this many bytes, as those of scores of up to three
    // digits with short volumes are, are copied in one block of 32 bytes
    // when every tail of their paper is that short.
    static constexpr std::size_t ShortTail = 32;

private:
    // ",score,score_band,volume_ul,thickness_um,beyond_curve" and the line end.
    std::string scoreTail(Paper paper, double score) const;

    Options options_;
    AppState conversion_; // holds only the calibration, for ConvertScore
    std::array<Tail, 256> perioTails_, sialoTails_;
    // Whether every tail of the paper fits in ShortTail bytes.
    bool shortPerioTails_ = false, shortSialoTails_ = false;
    std::array<Place, ToothCount * SitesPerTooth> perioPlaces_; // ",tooth,quadrant,position,site,site_name"
    std::array<Place, SialoSiteCount> sialoPlaces_;
};
