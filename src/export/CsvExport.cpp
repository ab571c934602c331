#include "export/CsvExport.h"

#include "app/TextNumber.h"
#include "calibration/Conversion.h"
#include "entry/SampleEntry.h"
#include "export/ExportText.h"

namespace {

const char* const kPerioSites[6] = {"Facial",         "Facial Mesial",  "Lingual Mesial",
                                    "Lingual",        "Lingual Distal", "Facial Distal"};
// Left and right as the sites stand in the sialo site view.
const char* const kSialoSites[18] = {
    "Above Palate Left",   "Above Palate Right",  "Upper Mouth Left",   "Upper Mouth Right",
    "Middle Mouth Left",   "Middle Mouth Right",  "Lower Mouth Left",   "Lower Mouth Right",
    "Cheek Left",          "Cheek Right",         "Upper Lip Left",     "Upper Lip Right",
    "Lower Lip Left",      "Lower Lip Right",     "Tongue Upper Left",  "Tongue Upper Right",
    "Tongue Lower Left",   "Tongue Lower Right"};

std::string Number(int n) { return std::to_string(n); }

std::string Text(const QString& s) { return s.toStdString(); }

const char* Band(int score) {
    if (score >= 1 && score <= 40)
        return "1-40";
    if (score >= 41 && score <= 80)
        return "41-80";
    if (score >= 81 && score <= 120)
        return "81-120";
    if (score >= 121 && score <= 200)
        return "121-200";
    return "";
}

QString TrimTrailingBlanks(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

} // namespace

CsvExport::CsvExport(const CalibrationState& calibration) {
    conversion_.Calibration = calibration;
    for (int score = 0; score < 256; ++score) {
        perioTails_[size_t(score)] = scoreTail(Paper::Perio, score);
        sialoTails_[size_t(score)] = scoreTail(Paper::Sialo, score);
    }
    for (int t = 1; t <= ToothCount; ++t)
        for (int site = 1; site <= 6; ++site)
            perioPlaces_[size_t((t - 1) * 6 + site - 1)] =
                ',' + Number(t) + ',' + Text(QuadrantNumeral(ToothQuadrant(t))) + ',' + Number(ToothPosition(t)) +
                ',' + Number(site) + ',' + Field(PerioSiteName(site));
    for (int site = 1; site <= SialoSiteCount; ++site)
        sialoPlaces_[size_t(site - 1)] = ",,,," + Number(site) + ',' + Field(SialoSiteName(site));
}

std::string CsvExport::Header() {
    return "file,patient_number,first_name,last_name,kind,visit,visit_date,tooth,quadrant,position,site,site_name,"
           "score,score_band,volume_ul,thickness_um,beyond_curve\r\n";
}

QString CsvExport::PerioSiteName(int site) {
    return site >= 1 && site <= 6 ? QString::fromLatin1(kPerioSites[site - 1]) : QString();
}

QString CsvExport::SialoSiteName(int site) {
    return site >= 1 && site <= SialoSiteCount ? QString::fromLatin1(kSialoSites[site - 1]) : QString();
}

std::string CsvExport::Field(const QString& text) {
    std::string s = text.toStdString();
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string quoted = "\"";
    for (char c : s) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string CsvExport::scoreTail(Paper paper, int score) const {
    std::string t = ',' + Number(score) + ',' + Band(score) + ',';
    const bool calibrated = paper == Paper::Perio ? conversion_.Calibration.PerioCalibrated
                                                  : conversion_.Calibration.SialoCalibrated;
    if (!calibrated)
        return t + ",,\r\n";
    double volume = 0, thickness = 0;
    ConvertScore(conversion_, volume, thickness, double(score),
                 paper == Paper::Perio ? QStringLiteral("PERIO") : QStringLiteral("SIALO"));
    if (volume < 0)
        return t + ",,yes\r\n";
    return t + Text(TextNumber::SingleText(float(volume))) + ',' + Text(TextNumber::SingleText(float(thickness))) +
           ",no\r\n";
}

const std::string& CsvExport::tail(Paper paper, int score, std::string& scratch) const {
    if (score >= 0 && score < 256)
        return paper == Paper::Perio ? perioTails_[size_t(score)] : sialoTails_[size_t(score)];
    scratch = scoreTail(paper, score);
    return scratch;
}

void CsvExport::AppendRows(std::string& out, const QString& fileName, const PatientRecord& r) const {
    const std::string person =
        Field(fileName) + ',' + Field(r.PatientNumber) + ',' + Field(r.FirstName) + ',' + Field(r.LastName);
    std::string scratch;
    std::string head;
    for (int v = 1; v <= r.PerioVisitCount && v <= MaxVisits; ++v) {
        head = person + ",perio," + Number(v) + ',' + Field(TrimTrailingBlanks(r.PerioDates[v]));
        for (int t = 1; t <= ToothCount; ++t) {
            const ToothRecord& tooth = r.PerioData[t][v];
            for (int site = 1; site <= 6; ++site) {
                const int score = PerioSiteScore(tooth, site);
                if (score == 0)
                    continue;
                out += head;
                out += perioPlaces_[size_t((t - 1) * 6 + site - 1)];
                out += tail(Paper::Perio, score, scratch);
            }
        }
    }
    for (int v = 1; v <= r.SialoVisitCount && v <= MaxVisits; ++v) {
        head = person + ",sialo," + Number(v) + ',' + Field(TrimTrailingBlanks(r.SialoDates[v]));
        for (int site = 1; site <= SialoSiteCount; ++site) {
            const int score = SialoSiteScore(r.SialoData[site][v]);
            if (score == 0)
                continue;
            out += head;
            out += sialoPlaces_[size_t(site - 1)];
            out += tail(Paper::Sialo, score, scratch);
        }
    }
}
