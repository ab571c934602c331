#include "export/CsvExport.h"

#include "base/TextNumber.h"
#include "calibration/Conversion.h"
#include "entry/SampleEntry.h"
#include "export/VisitWholeScores.h"
#include "patient/Readings.h"

#include <QMessageAuthenticationCode>

#include <algorithm>
#include <cstring>
#include <type_traits>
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

// Rows are copied in blocks of Width bytes (16, or 32 where the processor
// has the wider moves); the bytes a block copies past a piece's end are
// overwritten by what follows, and the caller leaves PieceRoom bytes of slack
// after the last row.
constexpr std::size_t RoundUp(std::size_t n, std::size_t width) { return (n + width - 1) / width * width; }

// Copies Size bytes rounded up to whole blocks, a block in one move.
template <std::size_t Width, std::size_t Size> [[gnu::always_inline]] inline void CopyBlocks(char* to, const char* from) {
    typedef char Block __attribute__((vector_size(Width)));
    for (std::size_t k = 0; k < RoundUp(Size, Width); k += Width) {
        Block block;
        std::memcpy(&block, from + k, Width);
        std::memcpy(to + k, &block, Width);
    }
}

// A piece of at most Size bytes.
template <std::size_t Width, std::size_t Size, std::size_t Room>
[[gnu::always_inline]] inline char* Put(char* at, const CsvExport::Piece<Room>& piece) {
    static_assert(RoundUp(Size, Width) <= Room);
    CopyBlocks<Width, Size>(at, piece.bytes);
    return at + piece.size;
}

inline char* Put(char* at, const std::string& text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// A row's head (person, kind, visit and date) padded to whole blocks.
class Head {
public:
    static constexpr std::size_t Block = 32;
    // The most blocks a head is copied in without a loop.
    static constexpr std::size_t MostBlocks = 8;
    // The head's start, the same for every visit of a file.
    void start(const std::string& person) {
        text_.assign(person);
        person_ = person.size();
    }
    // The rest of it for a visit: its kind, number and dates.
    void visit(Paper paper, int v, const DateText& date, DateOrder order) {
        text_.resize(person_);
        text_ += paper == Paper::Perio ? ",perio," : ",sialo,";
        if (v >= 10)
            text_ += char('0' + v / 10 % 10);
        text_ += char('0' + v % 10);
        text_ += ',';
        CsvExport::AppendField(text_, CsvExport::StoredDate(QStringView(date.text())));
        text_ += ',';
        CsvExport::AppendIsoDate(text_, date.text(), order);
        size_ = text_.size();
        // The blocks' last bytes are copied too, and overwritten by what
        // follows the head.
        text_.resize(RoundUp(size_, Block));
    }
    const char* data() const { return text_.data(); }
    std::size_t size() const { return size_; }
    // The blocks of Width bytes the head takes.
    template <std::size_t Width> std::size_t blocks() const { return RoundUp(size_, Width) / Width; }

    // Copies the blocks of a head at bytes; Blocks: how many there are when
    // at most MostBlocks, else 0.
    template <std::size_t Width, std::size_t Blocks>
    [[gnu::always_inline]] static void Put(char* at, const char* bytes, std::size_t blocks) {
        if constexpr (Blocks > 0)
            CopyBlocks<Width, Blocks * Width>(at, bytes);
        else
            for (std::size_t k = 0; k < blocks; ++k)
                CopyBlocks<Width, Width>(at + k * Width, bytes + k * Width);
    }

private:
    std::string text_;
    std::size_t person_ = 0, size_ = 0;
};

// Scores below this have a tail made in advance.
constexpr std::uint32_t Tails = 256;

// The whole scores of the sites of one visit in use, in the order of the
// rows (perio tooth by tooth and site by site, sialo site by site), each as
// WholeScore reads its field: the one walk through a record that every
// export takes. Plain fields are read at once (PerioVisitWholeScores,
// SialoVisitWholeScores); any other field holds Other, and score() reads it by the
// number rule.
class VisitScores {
public:
    static constexpr std::uint32_t Other = NotPlain;

    VisitScores(const PatientRecord& r, Paper paper, int v) : record_(r), paper_(paper), visit_(v) {
        if (paper == Paper::Perio) {
            count_ = ToothCount * SitesPerTooth;
            PerioVisitWholeScores(r, v, quick_);
        } else {
            count_ = SialoSiteCount;
            SialoVisitWholeScores(r, v, quick_);
        }
    }
    // Sites 0..count()-1: (tooth - 1) * SitesPerTooth + site - 1 perio, site - 1 sialo.
    int count() const { return count_; }
    // The whole score of site k where it is a stored form, else Other.
    const std::uint32_t* quick() const { return quick_; }
    double score(int k) const {
        if (quick_[k] != Other)
            return quick_[k];
        return paper_ == Paper::Perio
                   ? WholeScore(PerioSiteField(record_.PerioData[k / SitesPerTooth + 1][visit_], k % SitesPerTooth + 1))
                   : WholeScore(SialoSiteField(record_.SialoData[k + 1][visit_]));
    }

private:
    const PatientRecord& record_;
    Paper paper_;
    int visit_;
    int count_ = 0;
    std::uint32_t quick_[ToothCount * SitesPerTooth];
};

// Calls visit(paper, v) for each visit in use, perio before sialo, in the
// order of the rows.
template <class Visit> void WalkVisits(const PatientRecord& r, Visit&& visit) {
    for (int v = 1; v <= r.PerioVisitCount && v <= MaxVisits; ++v)
        visit(Paper::Perio, v);
    for (int v = 1; v <= r.SialoVisitCount && v <= MaxVisits; ++v)
        visit(Paper::Sialo, v);
}

// The rows of one visit: for each site with a reading its head, its place
// and the tail of its score; other(at, k) writes the row of site k when its
// score is not a plain field's below 256 (and nothing when it is 0).
// Blocks: the head's blocks as Head::Put takes them. Everything the loop
// uses is held here, as the rows' bytes could otherwise be anything it reads.
template <std::size_t Width, std::size_t Blocks, std::size_t TailSize, class OtherRow>
[[gnu::always_inline]] inline char* PutRows(char* at, const Head& head, const Place* places, const Tail* tails,
                                            const VisitScores& scores, OtherRow& other) {
    const std::uint32_t* quick = scores.quick();
    const int count = scores.count();
    const char* headBytes = head.data();
    const std::size_t headSize = head.size(), headBlocks = head.blocks<Width>();
    for (int k = 0; k < count; ++k) {
        const std::uint32_t whole = quick[k];
        if (whole == 0)
            continue;
        if (whole >= Tails) {
            at = other(at, k);
            continue;
        }
        Head::Put<Width, Blocks>(at, headBytes, headBlocks);
        at = Put<Width, 32>(at + headSize, places[k]);
        at = Put<Width, TailSize>(at, tails[whole]);
    }
    return at;
}

// The same with the head's blocks known in advance where they are few.
template <std::size_t Width, std::size_t TailSize, class OtherRow>
[[gnu::always_inline]] inline char* PutHeadRows(char* at, const Head& head, const Place* places, const Tail* tails,
                                                const VisitScores& scores, OtherRow& other) {
    switch (head.blocks<Width>()) {
    case 1: return PutRows<Width, 1, TailSize>(at, head, places, tails, scores, other);
    case 2: return PutRows<Width, 2, TailSize>(at, head, places, tails, scores, other);
    case 3: return PutRows<Width, 3, TailSize>(at, head, places, tails, scores, other);
    case 4: return PutRows<Width, 4, TailSize>(at, head, places, tails, scores, other);
    case 5: return PutRows<Width, 5, TailSize>(at, head, places, tails, scores, other);
    case 6: return PutRows<Width, 6, TailSize>(at, head, places, tails, scores, other);
    case 7: return PutRows<Width, 7, TailSize>(at, head, places, tails, scores, other);
    case 8: return PutRows<Width, 8, TailSize>(at, head, places, tails, scores, other);
    default: return PutRows<Width, 0, TailSize>(at, head, places, tails, scores, other);
    }
}

// The same with the tails copied in one block where every tail of the
// paper fits in it (shortTails), as they do for scores of up to three digits
// whose volumes are short.
template <std::size_t Width, class OtherRow>
[[gnu::always_inline]] inline char* PutVisitRows(char* at, const Head& head, const Place* places, const Tail* tails,
                                                 bool shortTails, const VisitScores& scores, OtherRow& other) {
    if (shortTails)
        return PutHeadRows<Width, CsvExport::ShortTail>(at, head, places, tails, scores, other);
    return PutHeadRows<Width, 46>(at, head, places, tails, scores, other);
}

// In blocks of 16 bytes, or of 32 where the processor has the wider moves.
template <class OtherRow>
char* PutVisitRowsNarrow(char* at, const Head& head, const Place* places, const Tail* tails,
                         bool shortTails, const VisitScores& scores, OtherRow& other) {
    return PutVisitRows<16>(at, head, places, tails, shortTails, scores, other);
}
#if defined(__GNUC__) && defined(__x86_64__)
template <class OtherRow>
__attribute__((target("avx2"))) char* PutVisitRowsWide(char* at, const Head& head, const Place* places,
                                                       const Tail* tails, bool shortTails,
                                                       const VisitScores& scores, OtherRow& other) {
    return PutVisitRows<32>(at, head, places, tails, shortTails, scores, other);
}
bool HasWideMoves() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#else
template <class OtherRow>
char* PutVisitRowsWide(char* at, const Head& head, const Place* places, const Tail* tails,
                       bool shortTails, const VisitScores& scores, OtherRow& other) {
    return PutVisitRows<16>(at, head, places, tails, shortTails, scores, other);
}
bool HasWideMoves() { return false; }
#endif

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
    const auto fit = [](const std::array<Tail, 256>& tails) {
        return std::all_of(tails.begin(), tails.end(), [](const Tail& t) { return t.size <= ShortTail; });
    };
    shortPerioTails_ = fit(perioTails_);
    shortSialoTails_ = fit(sialoTails_);
    for (int t = 1; t <= ToothCount; ++t)
        for (int site = 1; site <= SitesPerTooth; ++site)
            perioPlaces_[size_t((t - 1) * SitesPerTooth + site - 1)] = MakePiece<Place>(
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
    return StoredDate(QStringView(stored)).toString();
}

QStringView CsvExport::StoredDate(QStringView stored) {
    qsizetype n = stored.size();
    while (n > 0 && stored.at(n - 1) == QLatin1Char(' '))
        --n;
    return stored.first(n);
}

std::string CsvExport::IsoDate(QStringView stored, DateOrder order) {
    std::string text;
    AppendIsoDate(text, stored, order);
    return text;
}

void CsvExport::AppendIsoDate(std::string& out, QStringView stored, DateOrder order) {
    int year = 0, month = 0, date = 0;
    if (!ReadVisitDate(stored, order, year, month, date))
        return;
    // YYYY-MM-DD; the year of a visit date has four digits.
    const auto two = [&out](int n) {
        out += char('0' + n / 10 % 10);
        out += char('0' + n % 10);
    };
    two(year / 100);
    two(year);
    out += '-';
    two(month);
    out += '-';
    two(date);
}

std::string CsvExport::PatientKey(const PatientRecord& r, const QByteArray& key) {
    QString identity;
    for (const QString* part : {&r.PatientNumber, &r.LastName, &r.FirstName}) {
        if (part != &r.PatientNumber)
            identity += QChar(0x1F);
        identity += part->simplified().toCaseFolded();
    }
    const QByteArray mac =
        QMessageAuthenticationCode::hash(identity.toUtf8(), key, QCryptographicHash::Sha256);
    return mac.left(16).toHex().toStdString();
}

bool CsvExport::HasIdentity(const PatientRecord& r) {
    for (const QString* part : {&r.PatientNumber, &r.LastName, &r.FirstName})
        if (!part->simplified().isEmpty())
            return true;
    return false;
}

std::string CsvExport::patientColumn(const PatientRecord& r, int key) const {
    if (options_.pseudonymKey.isEmpty())
        return Number(key);
    return HasIdentity(r) ? PatientKey(r, options_.pseudonymKey) : Unkeyed(key);
}

std::string CsvExport::KeyFingerprint(const QByteArray& key) {
    const QByteArray mac = QMessageAuthenticationCode::hash(QByteArrayLiteral("quorvatex-export key fingerprint"),
                                                            key, QCryptographicHash::Sha256);
    return mac.left(16).toHex().toStdString();
}

QString CsvExport::WithoutNul(const QString& text) {
    if (!text.contains(QChar(0)))
        return text;
    QString out = text;
    out.replace(QChar(0), QChar(0xFFFD));
    return out;
}

namespace {

// Which orders a date's separators are written with: "." day first, "-" year
// or day first, "/" month or day first; by DateOrder, none for a date
// without one.
std::array<bool, 3> SeparatorOrders(QStringView text) {
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '.':
            return {false, true, false};
        case '-':
            return {false, true, true};
        case '/':
            return {true, true, false};
        default:
            break;
        }
    }
    return {false, false, false};
}

} // namespace

CsvExport::OtherOrder CsvExport::FavouredOrder(const PatientRecord& r, DateOrder order) {
    OtherOrder result;
    // The dates of each paper's visits, in visit order, as texts.
    std::vector<QStringView> texts[2];
    WalkVisits(r, [&](Paper paper, int v) {
        const QStringView text = (paper == Paper::Perio ? r.PerioDates[v] : r.SialoDates[v]).text();
        if (!text.trimmed().isEmpty())
            texts[paper == Paper::Perio ? 0 : 1].push_back(text);
    });
    result.dates = int(texts[0].size() + texts[1].size());
    if (result.dates == 0)
        return result;
    // Steps back in time from one dated visit to the next, read in an order;
    // -1 when a date does not read in it.
    const auto stepsBack = [&](DateOrder o) {
        int back = 0;
        for (const std::vector<QStringView>& paper : texts) {
            QDate last;
            for (const QStringView text : paper) {
                const QDate date = ReadVisitDate(text, o);
                if (!date.isValid())
                    return -1;
                if (last.isValid() && date < last)
                    ++back;
                last = date;
            }
        }
        return back;
    };
    const int inOrder = stepsBack(order);
    if (inOrder < 0)
        return result;
    for (const DateOrder other : {DateOrder::MDY, DateOrder::DMY, DateOrder::YMD}) {
        if (other == order)
            continue;
        const int otherwise = stepsBack(other);
        if (otherwise < 0)
            continue;
        // Separators written with the other order and not with this one,
        // against those written with this one and not the other.
        int separators = 0;
        for (const std::vector<QStringView>& paper : texts)
            for (const QStringView text : paper) {
                const std::array<bool, 3> with = SeparatorOrders(text);
                separators += int(with[size_t(other)] && !with[size_t(order)]) -
                              int(with[size_t(order)] && !with[size_t(other)]);
            }
        const bool bySequence = otherwise < inOrder, bySeparators = separators > 0;
        if (bySequence || bySeparators) {
            result.found = true;
            result.order = other;
            result.bySequence = bySequence;
            result.bySeparators = bySeparators;
            return result;
        }
    }
    return result;
}

CsvExport::DateCheck CsvExport::CheckDates(const PatientRecord& r, DateOrder order) {
    DateCheck check;
    int year = 0, month = 0, day = 0;
    WalkVisits(r, [&](Paper paper, int v) {
        const QStringView text = (paper == Paper::Perio ? r.PerioDates[v] : r.SialoDates[v]).text();
        if (text.trimmed().isEmpty())
            return;
        ++check.dates;
        if (ReadVisitDate(text, order, year, month, day))
            return;
        ++check.unread;
        bool otherwise = false;
        for (const DateOrder other : {DateOrder::MDY, DateOrder::DMY, DateOrder::YMD})
            if (other != order && ReadVisitDate(text, other, year, month, day)) {
                ++check.otherOrder[size_t(other)];
                otherwise = true;
            }
        check.otherwise += otherwise ? 1 : 0;
    });
    return check;
}

bool CsvExport::StartsAsFormula(QStringView text) {
    if (text.isEmpty())
        return false;
    const char16_t first = text.front().unicode();
    return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r';
}

void CsvExport::AppendField(std::string& out, QStringView text) {
    // Most fields are printable ASCII with nothing to quote.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7F || u == ',' || u == '"') {
            out += Field(text.toString());
            return;
        }
    }
    if (StartsAsFormula(text)) {
        out += Field(text.toString());
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + std::size_t(text.size()));
    for (qsizetype k = 0; k < text.size(); ++k)
        out[start + std::size_t(k)] = char(text[k].unicode());
}

std::string CsvExport::Field(const QString& text) {
    // A text a spreadsheet would take for a formula is kept as text: an
    // apostrophe before it, and quoted.
    const bool formula = StartsAsFormula(text);
    std::string s = WithoutNul(text).toStdString();
    if (!formula && s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string quoted = formula ? "\"'" : "\"";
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
    WalkVisits(r, [&](Paper paper, int v) {
        const VisitScores scores(r, paper, v);
        for (int k = 0; k < scores.count(); ++k)
            if (scores.quick()[k] != 0) {
                const double score = scores.score(k);
                if (score != 0)
                    out.push_back({paper, v, k, score});
            }
    });
}

void CsvExport::AppendRows(CsvRows& out, const QString& file, int key, const PatientRecord& r) const {
    const std::string person = options_.names ? Field(file) + ',' + Field(r.PatientNumber) + ',' +
                                                    Field(r.FirstName) + ',' + Field(r.LastName)
                                              : patientColumn(r, key);
    // Room for every row the record can hold: each fits in its head (the
    // person, the kind, the visit and two dates, each date at most 8
    // characters of up to 3 bytes, quoted, and a chunk of padding) and two
    // piece blocks; one block of slack for the last copy. A tail of its own
    // is longer only for scores a field of four characters cannot hold.
    const std::size_t visits =
        std::size_t(std::clamp(int(r.PerioVisitCount), 0, MaxVisits)) * ToothCount * SitesPerTooth +
        std::size_t(std::clamp(int(r.SialoVisitCount), 0, MaxVisits)) * SialoSiteCount;
    const std::size_t headRoom = person.size() + 64 + Head::Block;
    const bool wide = options_.wideMoves && HasWideMoves();
    char* const start = out.room(visits * (headRoom + 3 * PieceRoom) + PieceRoom);
    char* at = start;

    // Each row is the visit's head, the site's place and the score's tail;
    // scores outside 0..255 get a tail of their own.
    Head head;
    head.start(person);
    WalkVisits(r, [&](Paper paper, int v) {
        head.visit(paper, v, paper == Paper::Perio ? r.PerioDates[v] : r.SialoDates[v], options_.dateOrder);
        const VisitScores scores(r, paper, v);
        const Place* places = paper == Paper::Perio ? perioPlaces_.data() : sialoPlaces_.data();
        const Tail* tails = paper == Paper::Perio ? perioTails_.data() : sialoTails_.data();
        const auto other = [&](char* to, int k) {
            const double score = scores.score(k);
            if (score == 0)
                return to;
            Head::Put<16, 0>(to, head.data(), head.blocks<16>());
            to = Put<16, 32>(to + head.size(), places[k]);
            return score >= 0 && score < Tails ? Put<16, 46>(to, tails[size_t(score)])
                                               : Put(to, scoreTail(paper, score));
        };
        const bool shortTails = paper == Paper::Perio ? shortPerioTails_ : shortSialoTails_;
        at = wide ? PutVisitRowsWide(at, head, places, tails, shortTails, scores, other)
                  : PutVisitRowsNarrow(at, head, places, tails, shortTails, scores, other);
    });
    out.added(std::size_t(at - start));
}
