#include "export/CsvExport.h"

#include "app/TextNumber.h"
#include "calibration/Conversion.h"
#include "patient/Readings.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Place = CsvExport::Place;
using Tail = CsvExport::Tail;

// A piece from a text; places and tails are short by construction.
template <class P> P MakePiece(const std::string& text) {
    P p;
    p.size = std::min(text.size(), P::room);
    std::memcpy(p.bytes, text.data(), p.size);
    return p;
}

// Copies a whole piece block; the bytes past the piece's end are
// overwritten by what follows. The caller leaves PieceRoom bytes of slack.
template <std::size_t Room> inline char* Put(char* at, const CsvExport::Piece<Room>& piece) {
    std::memcpy(at, piece.bytes, Room);
    return at + piece.size;
}

inline char* Put(char* at, const std::string& text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// A row's head (person, kind, visit and date) padded to whole blocks,
// copied block by block like the pieces.
class Head {
public:
    static constexpr std::size_t Block = 32;
    void set(const std::string& text) {
        size_ = text.size();
        bytes_.assign((size_ / Block + 1) * Block, '\0');
        std::memcpy(bytes_.data(), text.data(), size_);
    }
    std::size_t size() const { return size_; }
    char* put(char* at) const {
        for (std::size_t k = 0; k < size_; k += Block)
            std::memcpy(at + k, bytes_.data() + k, Block);
        return at + size_;
    }

private:
    std::vector<char> bytes_;
    std::size_t size_ = 0;
};

// Left and right as the sites stand in the sialo site view.
const char* const kSialoSites[18] = {
    "Above Palate Left",   "Above Palate Right",  "Upper Mouth Left",   "Upper Mouth Right",
    "Middle Mouth Left",   "Middle Mouth Right",  "Lower Mouth Left",   "Lower Mouth Right",
    "Cheek Left",          "Cheek Right",         "Upper Lip Left",     "Upper Lip Right",
    "Lower Lip Left",      "Lower Lip Right",     "Tongue Upper Left",  "Tongue Upper Right",
    "Tongue Lower Left",   "Tongue Lower Right"};

std::string Number(int n) { return std::to_string(n); }

std::string Text(const QString& s) { return s.toStdString(); }

QString TrimTrailingBlanks(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

} // namespace

char* CsvRows::room(std::size_t extra) {
    if (capacity_ - size_ < extra) {
        const std::size_t capacity = std::max(size_ + extra, capacity_ * 2);
        std::unique_ptr<char[]> grown(new char[capacity]);
        if (size_ > 0)
            std::memcpy(grown.get(), buffer_.get(), size_);
        buffer_ = std::move(grown);
        capacity_ = capacity;
    }
    return buffer_.get() + size_;
}

CsvExport::CsvExport(const CalibrationState& calibration) {
    conversion_.Calibration = calibration;
    for (int score = 0; score < 256; ++score) {
        perioTails_[size_t(score)] = MakePiece<Tail>(scoreTail(Paper::Perio, score));
        sialoTails_[size_t(score)] = MakePiece<Tail>(scoreTail(Paper::Sialo, score));
    }
    for (int t = 1; t <= ToothCount; ++t)
        for (int site = 1; site <= 6; ++site)
            perioPlaces_[size_t((t - 1) * 6 + site - 1)] = MakePiece<Place>(
                ',' + Number(t) + ',' + Text(QuadrantNumeral(ToothQuadrant(t))) + ',' + Number(ToothPosition(t)) +
                ',' + Number(site) + ',' + Field(PerioSiteName(site)));
    for (int site = 1; site <= SialoSiteCount; ++site)
        sialoPlaces_[size_t(site - 1)] = MakePiece<Place>(",,,," + Number(site) + ',' + Field(SialoSiteName(site)));
}

std::string CsvExport::Header() {
    return "file,patient_number,first_name,last_name,kind,visit,visit_date,tooth,quadrant,position,site,site_name,"
           "score,score_band,volume_ul,thickness_um,beyond_curve\r\n";
}

QString CsvExport::PerioSiteName(int site) {
    return ::PerioSiteName(site);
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

std::string CsvExport::scoreTail(Paper paper, double score) const {
    std::string t = ',' + Text(TextNumber::DoubleText(score)) + ',' + Text(BandText(ScoreBand(score))) + ',';
    const bool calibrated = paper == Paper::Perio ? conversion_.Calibration.PerioCalibrated
                                                  : conversion_.Calibration.SialoCalibrated;
    if (!calibrated)
        return t + ",,\r\n";
    double volume = 0, thickness = 0;
    ConvertScore(conversion_, volume, thickness, score, paper);
    if (volume < 0)
        return t + ",,yes\r\n";
    return t + Text(TextNumber::SingleText(float(volume))) + ',' + Text(TextNumber::SingleText(float(thickness))) +
           ",no\r\n";
}

void CsvExport::AppendRows(CsvRows& out, const QString& fileName, const PatientRecord& r) const {
    const std::string person =
        Field(fileName) + ',' + Field(r.PatientNumber) + ',' + Field(r.FirstName) + ',' + Field(r.LastName);
    // Each row is the visit's head, the site's place and the score's tail;
    // scores outside 0..255 get a tail of their own.
    auto row = [this](char* at, const Head& head, const Place& place, Paper paper, double score) {
        at = head.put(at);
        at = Put(at, place);
        if (score >= 0 && score < 256)
            return Put(at, paper == Paper::Perio ? perioTails_[size_t(score)] : sialoTails_[size_t(score)]);
        return Put(at, scoreTail(paper, score));
    };
    auto room = [&out](const Head& head, std::size_t rows) {
        // Every row fits in its head and two piece blocks; one block of slack
        // for the last copy. A tail of its own is longer only for scores a
        // field of four characters cannot hold.
        return out.room(rows * (head.size() + 3 * PieceRoom) + PieceRoom);
    };

    Head head;
    for (int v = 1; v <= r.PerioVisitCount && v <= MaxVisits; ++v) {
        head.set(person + ",perio," + Number(v) + ',' + Field(TrimTrailingBlanks(r.PerioDates[v])));
        char* const start = room(head, ToothCount * 6);
        char* at = start;
        for (int t = 1; t <= ToothCount; ++t) {
            const ToothRecord& tooth = r.PerioData[t][v];
            for (int site = 1; site <= 6; ++site) {
                const double score = WholeScore(PerioSiteField(tooth, site));
                if (score != 0)
                    at = row(at, head, perioPlaces_[size_t((t - 1) * 6 + site - 1)], Paper::Perio, score);
            }
        }
        out.added(std::size_t(at - start));
    }
    for (int v = 1; v <= r.SialoVisitCount && v <= MaxVisits; ++v) {
        head.set(person + ",sialo," + Number(v) + ',' + Field(TrimTrailingBlanks(r.SialoDates[v])));
        char* const start = room(head, SialoSiteCount);
        char* at = start;
        for (int site = 1; site <= SialoSiteCount; ++site) {
            const double score = WholeScore(SialoSiteField(r.SialoData[site][v]));
            if (score != 0)
                at = row(at, head, sialoPlaces_[size_t(site - 1)], Paper::Sialo, score);
        }
        out.added(std::size_t(at - start));
    }
}
