#pragma once

#include "app/AppState.h"

#include <QString>

#include <array>
#include <string>

// The readings of patient files as one CSV table (RFC 4180, UTF-8, CR LF
// line ends, a header row): one row per stored reading, that is per site with
// a non-zero score in a visit in use, perio before sialo, in visit, tooth and
// site order. Columns:
//   file, patient_number, first_name, last_name, kind ("perio" or "sialo"),
//   visit, visit_date (the date text as stored, without its padding blanks),
//   tooth, quadrant ("I".."IV"), position (1..8 in the quadrant) - perio only,
//   site (1..6 perio, 1..18 sialo), site_name, score, score_band ("1-40",
//   "41-80", "81-120", "121-200"; empty outside 1..200),
//   volume_ul, thickness_um - empty without that paper's calibration or when
//   the score lies beyond the standard curve,
//   beyond_curve ("yes" or "no"; empty without that paper's calibration).
class CsvExport {
public:
    // calibration: the lookup tables and flags of the calibration files found.
    explicit CsvExport(const CalibrationState& calibration);

    // The header row.
    static std::string Header();
    // The name of site 1..6 of a tooth or of sialo site 1..18.
    static QString PerioSiteName(int site);
    static QString SialoSiteName(int site);
    // A field as CSV: quoted (quotes doubled) when it holds a comma, a quote,
    // CR or LF; UTF-8.
    static std::string Field(const QString& text);

    // Appends the rows of one patient.
    void AppendRows(std::string& out, const QString& fileName, const PatientRecord& record) const;

private:
    // ",score,score_band,volume_ul,thickness_um,beyond_curve" and the line end.
    std::string scoreTail(Paper paper, int score) const;
    const std::string& tail(Paper paper, int score, std::string& scratch) const;

    AppState conversion_; // holds only the calibration, for ConvertScore
    std::array<std::string, 256> perioTails_, sialoTails_;
    std::array<std::string, ToothCount * 6> perioPlaces_; // ",tooth,quadrant,position,site,site_name"
    std::array<std::string, SialoSiteCount> sialoPlaces_;
};
