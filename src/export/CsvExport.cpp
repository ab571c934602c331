#include "export/CsvExport.h"

#include "base/TextNumber.h"
#include "calibration/Conversion.h"
#include "entry/SampleEntry.h"
#include "patient/Readings.h"

#include <algorithm>
#include <cstdio>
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

// Calls visit(paper, v) before the readings of each visit in use and
// reading(paper, v, place, score) for each stored reading (a whole score that
// is not 0), in the order of the rows: the one walk through a record that
// every export takes.
template <class Visit, class Reading>
void WalkReadings(const PatientRecord& r, Visit&& visit, Reading&& reading) {
    for (int v = 1; v <= r.PerioVisitCount && v <= MaxVisits; ++v) {
        visit(Paper::Perio, v);
        for (int t = 1; t <= ToothCount; ++t) {
            const ToothRecord& tooth = r.PerioData[t][v];
            for (int site = 1; site <= SitesPerTooth; ++site) {
                const double score = WholeScore(PerioSiteField(tooth, site));
                if (score != 0)
                    reading(Paper::Perio, v, (t - 1) * SitesPerTooth + site - 1, score);
            }
        }
    }
    for (int v = 1; v <= r.SialoVisitCount && v <= MaxVisits; ++v) {
        visit(Paper::Sialo, v);
        for (int site = 1; site <= SialoSiteCount; ++site) {
            const double score = WholeScore(SialoSiteField(r.SialoData[site][v]));
            if (score != 0)
                reading(Paper::Sialo, v, site - 1, score);
        }
    }
}

// Left and right as the sites stand in the sialo site view.
const char* const kSialoSites[18] = {
    "Above Palate Left",  "Above Palate Right", "Upper Mouth Left",  "Upper Mouth Right", "Middle Mouth Left",
    "Middle Mouth Right", "Lower Mouth Left",   "Lower Mouth Right", "Cheek Left",        "Cheek Right",
    "Upper Lip Left",     "Upper Lip Right",    "Lower Lip Left",    "Lower Lip Right",   "Tongue Upper Left",
    "Tongue Upper Right", "Tongue Lower Left",  "Tongue Lower Right"};

std::string Number(int n) {
    return std::to_string(n);
}

std::string Text(const QString& s) {
    return s.toStdString();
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

CsvExport::CsvExport(const CalibrationState& calibration, Options options) : options_(options) {
    conversion_.Calibration = calibration;
    for (int score = 0; score < 256; ++score) {
        perioTails_[size_t(score)] = MakePiece<Tail>(scoreTail(Paper::Perio, score));
        sialoTails_[size_t(score)] = MakePiece<Tail>(scoreTail(Paper::Sialo, score));
    }
    for (int t = 1; t <= ToothCount; ++t)
        for (int site = 1; site <= 6; ++site)
            perioPlaces_[size_t((t - 1) * 6 + site - 1)] = MakePiece<Place>(
                ',' + Number(t) + ',' + Text(QuadrantNumeral(ToothQuadrant(t))) + ',' +
                Number(ToothPosition(t)) + ',' + Number(site) + ',' + Field(PerioSiteName(site)));
    for (int site = 1; site <= SialoSiteCount; ++site)
        sialoPlaces_[size_t(site - 1)] =
            MakePiece<Place>(",,,," + Number(site) + ',' + Field(SialoSiteName(site)));
}

std::string CsvExport::Header(bool names) {
    return std::string(names ? "file,patient_number,first_name,last_name" : "patient") +
           ",kind,visit,visit_date,visit_date_iso,tooth,quadrant,position,site,site_name,"
           "score,score_band,volume_ul,thickness_um,beyond_curve\r\n";
}

QString CsvExport::StoredDate(const QString& stored) {
    qsizetype n = stored.size();
    while (n > 0 && stored.at(n - 1) == QLatin1Char(' '))
        --n;
    return stored.left(n);
}

std::string CsvExport::IsoDate(QStringView stored, DateOrder order) {
    const QDate day = ReadVisitDate(stored, order);
    if (!day.isValid())
        return {};
    // YYYY-MM-DD; the year of a visit date has four digits.
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year(), day.month(), day.day());
    return std::string(text, size_t(std::max(n, 0)));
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

CsvExport::ScoreTexts CsvExport::scoreTexts(Paper paper, double score) const {
    ScoreTexts t;
    t.band = Text(BandText(ScoreBand(score)));
    const bool calibrated = paper == Paper::Perio ? conversion_.Calibration.PerioCalibrated
                                                  : conversion_.Calibration.SialoCalibrated;
    if (!calibrated)
        return t;
    double volume = 0, thickness = 0;
    ConvertScore(conversion_, volume, thickness, score, paper);
    if (volume < 0) {
        t.beyond = "yes";
        return t;
    }
    t.volume = Text(TextNumber::SingleText(float(volume)));
    t.thickness = Text(TextNumber::SingleText(float(thickness)));
    t.beyond = "no";
    return t;
}

std::string CsvExport::scoreTail(Paper paper, double score) const {
    const ScoreTexts t = scoreTexts(paper, score);
    return ',' + Text(TextNumber::DoubleText(score)) + ',' + t.band + ',' + t.volume + ',' + t.thickness + ',' + t.beyond + "\r\n";
}

void CsvExport::ReadingsOf(const PatientRecord& r, std::vector<Reading>& out) {
    out.clear();
    WalkReadings(
        r, [](Paper, int) {},
        [&out](Paper paper, int v, int place, double score) {
            out.push_back({paper, v, place, score});
        });
}

void CsvExport::AppendRows(CsvRows& out, const QString& file, int key, const PatientRecord& r) const {
    const std::string person = options_.names ? Field(file) + ',' + Field(r.PatientNumber) + ',' +
                                                    Field(r.FirstName) + ',' + Field(r.LastName)
                                              : Number(key);
    // Room for every row the record can hold: each fits in its head (the
    // person, the kind, the visit and two dates, each date at most 8
    // characters of up to 3 bytes, quoted) and two piece blocks; one block of
    // slack for the last copy. A tail of its own is longer only for scores a
    // field of four characters cannot hold.
    const std::size_t visits =
        std::size_t(std::clamp(int(r.PerioVisitCount), 0, MaxVisits)) * ToothCount * 6 +
        std::size_t(std::clamp(int(r.SialoVisitCount), 0, MaxVisits)) * SialoSiteCount;
    const std::size_t headRoom = person.size() + 64 + Head::Block;
    char* const start = out.room(visits * (headRoom + 3 * PieceRoom) + PieceRoom);
    char* at = start;

    // Each row is the visit's head, the site's place and the score's tail;
    // scores outside 0..255 get a tail of their own.
    Head head;
    WalkReadings(
        r,
        [&](Paper paper, int v) {
            const DateText& date = paper == Paper::Perio ? r.PerioDates[v] : r.SialoDates[v];
            head.set(person + (paper == Paper::Perio ? ",perio," : ",sialo,") + Number(v) + ',' +
                     Field(StoredDate(date.text())) + ',' + IsoDate(date.text(), options_.dateOrder));
        },
        [&](Paper paper, int, int place, double score) {
            at = head.put(at);
            at = Put(at, paper == Paper::Perio ? perioPlaces_[size_t(place)] : sialoPlaces_[size_t(place)]);
            if (score >= 0 && score < 256)
                at = Put(at, paper == Paper::Perio ? perioTails_[size_t(score)] : sialoTails_[size_t(score)]);
            else
                at = Put(at, scoreTail(paper, score));
        });
    out.added(std::size_t(at - start));
}
