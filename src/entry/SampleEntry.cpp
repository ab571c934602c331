/*
 * Holds the rules behind perio and sialo entry, with no window code: adding visits, walking the
 * sites of a tooth, checking typed scores, and composing and reading the fixed-position records
 * and visit dates. A typed score passes a check first, a fault becomes a message, and an accepted
 * text is then written into its record. The functions keep no state of their own; those that
 * change the patient work on the AppState passed in and mark it changed. Perio and sialo differ in
 * record layout, so the functions taking a Paper choose between the two sets of data.
 */
#include "entry/SampleEntry.h"

#include "base/TextNumber.h"
#include "entry/ScoreBands.h"
#include "kit/AppInfo.h"
#include "kit/PatientSession.h"

#include <QRegularExpression>

#include <vector>

namespace {

// Code 5 counts too, so a box that was only pre-filled at one visit is pre-filled again at the
// next.
bool isActiveCode(QChar code) {
    return code >= u'1' && code <= u'5';
}
} // namespace

// Any nonzero arrow value steps forward and 0 steps back. The ends hold instead of wrapping: with
// 3 visits, 3 stays 3 going forward and 1 stays 1 going back. With no visits at all, 1 also stays
// 1.
int StepVisit(int current, int count, int arrowValue) {
    if (arrowValue != 0)
        return current < count ? current + 1 : current;
    return current > 1 ? current - 1 : current;
}

// Returns false and changes nothing when the patient already has MaxVisits visits. The function
// does not itself move the current visit to the new one; that is left to the caller.
bool AddPerioVisit(AppState& state, bool autoFill) {
    PatientRecord& p = state.Patient;
    if (p.PerioVisitCount >= MaxVisits)
        return false;
    ++p.PerioVisitCount;
    const int v = p.PerioVisitCount;
    if (autoFill) {
        for (int t = 1; t <= ToothCount; ++t) {
            const ToothRecord& before = p.PerioData[t][v - 1];
            if (!isActiveCode(StoredCode(before)))
                continue;
            ToothRecord& now = p.PerioData[t][v];
            now.replace(ToothCodePosition, QStringLiteral("5"));
            // The six flags are copied as one run, which relies on them standing side by side in
            // the record. The scores are not copied: the new visit knows which sites to measure
            // but has no readings yet.
            now.replace(SiteFlagPosition(1), before.mid(SiteFlagPosition(1), SitesPerTooth));
        }
    }
    MarkPatientChanged(state);
    return true;
}

// As AddPerioVisit, but a sialo box has no site flags, so pre-filling sets only its code to 5.
bool AddSialoVisit(AppState& state, bool autoFill) {
    PatientRecord& p = state.Patient;
    if (p.SialoVisitCount >= MaxVisits)
        return false;
    ++p.SialoVisitCount;
    const int v = p.SialoVisitCount;
    if (autoFill) {
        for (int site = 1; site <= SialoSiteCount; ++site)
            if (isActiveCode(StoredCode(p.SialoData[site][v - 1])))
                p.SialoData[site][v].replace(SialoCodePosition, QStringLiteral("5"));
    }
    MarkPatientChanged(state);
    return true;
}

// The average divides by selectedCount, not by the number of filled texts, so a selected site left
// blank counts as 0: readings 30 and 60 with three sites selected give 90 / 3 = 30. Blank texts
// are also left out of the threshold count. With nothing selected the division is skipped and the
// average keeps its initial value.
SampleSummary SummariseSamples(const std::array<QString, SitesPerTooth>& values, int selectedCount) {
    SampleSummary out;
    double sum = 0;
    for (const QString& text : values) {
        if (text.isEmpty())
            continue;
        const Reading value = ReadField(text);
        sum += value.number;
        if (AboveThreshold(value.whole))
            ++out.aboveThreshold;
    }
    // With at most six sites the quotient never lies within a rounding step
    // of a half, so rounding to two decimals first would change nothing.
    if (selectedCount > 0)
        out.average = int(TextNumber::RoundHalfEven(sum / selectedCount));
    return out;
}

// Entry begins at the score of the first selected site; with none selected it begins at site 1
// itself, not at its score.
SiteStop FirstSiteStop(const SiteSelection& selected) {
    for (int k = 1; k <= SitesPerTooth; ++k)
        if (selected[std::size_t(k - 1)])
            return {k, true};
    return {1, false};
}

namespace {
// Entering a site lands on its score when it is selected, otherwise on the site itself. The site
// must be 1..6, as it indexes the selection.
SiteStop entryStop(const SiteSelection& selected, int site) {
    return {site, selected[std::size_t(site - 1)]};
}
} // namespace

// From a score, the walk jumps to the next selected score and passes over unselected sites
// between. After the last score it visits the remaining sites one by one, and no value means the
// buttons come next. With sites 2 and 4 selected the stops are site 1, score 2, score 4, site 5,
// site 6: site 3 is skipped.
std::optional<SiteStop> NextSiteStop(const SiteSelection& selected, SiteStop from) {
    if (!from.score && selected[std::size_t(from.site - 1)])
        return SiteStop{from.site, true};
    if (from.score)
        for (int k = from.site + 1; k <= SitesPerTooth; ++k)
            if (selected[std::size_t(k - 1)])
                return SiteStop{k, true};
    if (from.site >= SitesPerTooth)
        return std::nullopt;
    return entryStop(selected, from.site + 1);
}

SiteStop SiteStopAfterButtons(const SiteSelection& selected) {
    return entryStop(selected, 1);
}

namespace {
// The stops Tab walks from the buttons back to them, in order: each comes
// later in the sites than the one before.
std::vector<SiteStop> TabWalk(const SiteSelection& selected) {
    // The walk starts with one stop, so it is never empty and back() is always valid. It ends
    // because NextSiteStop only moves forward and gives no value at the last site.
    std::vector<SiteStop> walk{SiteStopAfterButtons(selected)};
    while (const std::optional<SiteStop> next = NextSiteStop(selected, walk.back()))
        walk.push_back(*next);
    return walk;
}
// Within one site, the site itself comes before its score.
bool comesBefore(SiteStop a, SiteStop b) {
    return a.site != b.site ? a.site < b.site : (!a.score && b.score);
}
} // namespace

// Takes the last stop of the forward walk that lies before the given one, so going back mirrors
// going forward. The given stop need not be on the walk: with sites 2 and 4 selected, going back
// from site 3 gives score 2. No value means there is no earlier stop, and focus belongs to the
// buttons.
std::optional<SiteStop> PreviousSiteStop(const SiteSelection& selected, SiteStop from) {
    std::optional<SiteStop> previous;
    for (const SiteStop& stop : TabWalk(selected))
        if (comesBefore(stop, from))
            previous = stop;
    return previous;
}

SiteStop SiteStopBeforeButtons(const SiteSelection& selected) {
    return TabWalk(selected).back();
}

QString VisitText(int visit) { return QStringLiteral("Visit ") + QString::number(visit); }

QString VisitCountText(int count) { return QStringLiteral("of ") + QString::number(count); }

QString VisitOfText(int visit, int count) { return VisitText(visit) + QLatin1Char(' ') + VisitCountText(count); }

QString SampleCountText(int count) {
    return QStringLiteral("Number of Samples:  ") + QString::number(count);
}

QString SampleCountLoadingText() {
    return QStringLiteral("Number of Samples: 0");
}

QString ThresholdText(int aboveThreshold) {
    return QStringLiteral("Sites Above \r\nThresehold:  ") + QString::number(aboveThreshold);
}

QString AverageText(int average) {
    return QStringLiteral("Sample\r\nAverage:  ") + QString::number(average);
}

// The order decides which fault is reported: characters first, then length, then range. "12a4" is
// therefore invalid characters, not too long, and a sign or decimal point is invalid as well. An
// empty text passes, which lets a score be cleared.
EntryFault CheckScoreText(const QString& stripped) {
    for (const QChar c : stripped)
        if (c < u'0' || c > u'9')
            return EntryFault::InvalidCharacters;
    if (stripped.size() >= 4)
        return EntryFault::TooLong;
    if (!stripped.isEmpty() && TextNumber::Val(stripped) > MaxScore)
        return EntryFault::OutOfRange;
    return EntryFault::None;
}

// A long text is judged by its value first: with the limit of 200, "1000" is out of range, while
// "0200" is within it and stays too long.
EntryFault CheckSialoScoreText(const QString& stripped) {
    const EntryFault fault = CheckScoreText(stripped);
    if (fault == EntryFault::TooLong && TextNumber::Val(stripped) > MaxScore)
        return EntryFault::OutOfRange;
    return fault;
}

namespace {
platform::Message tooLongMessage() {
    return {QStringLiteral("Too Many Characters\r\nLength Cannot Exceed 3!"), AppInfo::Title,
            platform::Icon::Information, platform::Buttons::Ok, platform::Answer::Ok};
}
} // namespace

// EntryFault::None yields a default-constructed message, so callers should ask for one only when
// there is a fault.
platform::Message ToothEntryMessage(EntryFault fault) {
    using namespace platform;
    switch (fault) {
    case EntryFault::InvalidCharacters:
        return {QStringLiteral("Invalid Character(s) in Sample Value!"),
                QStringLiteral("Invalid Information"), Icon::Information, Buttons::Ok, Answer::Ok};
    case EntryFault::TooLong:
        return tooLongMessage();
    case EntryFault::OutOfRange:
        return {QStringLiteral("Incorrect Range Specified\r\nMust Be Between 0 and 200!"), AppInfo::Title,
                Icon::Information, Buttons::Ok, Answer::Ok};
    case EntryFault::None:
        break;
    }
    return {};
}

platform::Message SialoEntryMessage(EntryFault fault) {
    using namespace platform;
    switch (fault) {
    case EntryFault::InvalidCharacters:
        return {QStringLiteral("Non-Numeric Entry Not Permitted!\rPlease Try Again"),
                QStringLiteral("Entry Error"), Icon::Information, Buttons::Ok, Answer::Ok};
    case EntryFault::TooLong:
        // Four or more digits (leading zeros) do not fit the three score
        // positions; worded as in the tooth window.
        return tooLongMessage();
    case EntryFault::OutOfRange:
        return {QStringLiteral("Saliva Scores Cannot Exceed 200!\rPlease Try Again"),
                QStringLiteral("Entry Error"), Icon::Information, Buttons::Ok, Answer::Ok};
    case EntryFault::None:
        break;
    }
    return {};
}

// Each value is padded or cut to exactly the field width, so the fields after it keep their
// positions. An empty value writes blanks and so erases an earlier score. Flags and values are
// written independently: clearing a flag does not blank that site's value.
void WriteToothRecord(ToothRecord& record, const std::array<bool, SitesPerTooth>& selected,
                      const std::array<QString, SitesPerTooth>& values, QChar code) {
    for (int k = 1; k <= SitesPerTooth; ++k) {
        record.replace(SiteFlagPosition(k), selected[k - 1] ? QStringLiteral("1") : QStringLiteral("0"));
        record.replace(PerioSiteStart(k),
                       values[k - 1].leftJustified(PerioFieldWidth, QLatin1Char(' '), true));
    }
    record.replace(ToothCodePosition, QString(code));
}

// Pads on the left, so "45" becomes " 45" in three positions. A longer text loses its last
// characters, "0200" becoming "020", so the text must pass CheckSialoScoreText first.
QString SialoScoreField(const QString& stripped) {
    return stripped.rightJustified(SialoScoreWidth, QLatin1Char(' '), true);
}

// Works on a copy; the caller has to store the result. The score goes in before the code because
// the code is worked out from the score read back from the new record, together with the code
// stored before.
SialoRecord SialoRecordWithScore(const SialoRecord& stored, const QString& stripped) {
    SialoRecord record = stored;
    record.replace(SialoScoreStart, SialoScoreField(stripped));
    record.replace(SialoCodePosition,
                   QString(SialoSiteCode(WholeScore(SialoSiteField(record)), StoredCode(stored))));
    return record;
}

bool SiteSelected(const ToothRecord& record, int site) {
    return TextNumber::Val(record.mid(SiteFlagPosition(site), 1)) != 0;
}

QString DateTextFromFormat(const QDate& date, const QString& format) {
    return DateText(date.toString(format)).text();
}

// Finds a date form whose texts fit DateText, trying the locale's own form, then the same with a
// two-digit year, then a plain digit form in the same order.
QString VisitDateFormat(const QLocale& locale) {
    const QString format = ShortDateFormat(locale);
    // The widest day and month of the form, and its year.
    const auto fits = [&locale](const QString& form) {
        // Several days are tried because the length varies with the date: in M/d/yyyy, 1/1/2027
        // takes 8 characters but 12/28/2000 takes 10.
        for (const QDate day : {QDate(2000, 12, 28), QDate(2000, 9, 30), QDate(2027, 1, 1)})
            if (locale.toString(day, form).size() > DateText::Width)
                return false;
        return true;
    };
    if (fits(format))
        return format;
    // The same form with a two-digit year: dd/MM/yyyy is kept as dd/MM/yy.
    QString twoDigitYear = format;
    twoDigitYear.replace(QRegularExpression(QStringLiteral("y{3,}")), QStringLiteral("yy"));
    if (fits(twoDigitYear))
        return twoDigitYear;
    // A form with names or more than day, month and year: its order in
    // digits, so that the text still reads back as the same day.
    switch (DateOrderOf(format)) {
    case DateOrder::DMY:
        return QStringLiteral("dd/MM/yy");
    case DateOrder::YMD:
        return QStringLiteral("yy-MM-dd");
    case DateOrder::MDY:
        break;
    }
    return QStringLiteral("MM/dd/yy");
}

QString VisitDateText(const QDate& date, const QLocale& locale) {
    return DateText(locale.toString(date, VisitDateFormat(locale))).text();
}

// Compares where the first d, M and y stand: "dd.MM.yy" is DMY and "yyyy-MM-dd" is YMD. A form
// lacking one of them counts as MDY. Case matters, since a small m means minutes in Qt formats.
DateOrder DateOrderOf(const QString& format) {
    const qsizetype d = format.indexOf(QLatin1Char('d')), m = format.indexOf(QLatin1Char('M')),
                    y = format.indexOf(QLatin1Char('y'));
    if (d < 0 || m < 0 || y < 0)
        return DateOrder::MDY;
    if (y < m && y < d)
        return DateOrder::YMD;
    return d < m ? DateOrder::DMY : DateOrder::MDY;
}

QDate ReadVisitDate(QStringView text, DateOrder order) {
    int year = 0, month = 0, day = 0;
    return ReadVisitDate(text, order, year, month, day) ? QDate(year, month, day) : QDate();
}

// Accepts exactly three numbers, each pair parted by a single character that is neither letter nor
// digit; the two dividers may differ. The results are written only once the layout is right, but
// before the calendar check: "02/31/2024" read as MDY sets 2024, 2 and 31 and still returns false.
bool ReadVisitDate(QStringView text, DateOrder order, int& year, int& month, int& day) {
    text = text.trimmed();
    int values[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
    int field = 0;
    bool inDigits = false;
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() <= '9') {
            // The field number advances only at the first digit of a run, so a fourth number fails
            // here before it could index past the arrays.
            if (!inDigits && ++field > 3)
                return false;
            inDigits = true;
            int& v = values[field - 1];
            // Checked before the digit is added, which keeps every value at 9999 or below.
            if (++digits[field - 1] > 4)
                return false;
            v = v * 10 + (c.unicode() - '0');
        } else if (c.isLetterOrNumber() || !inDigits) {
            // A month name, or a divider before the first digit or twice in
            // a row.
            return false;
        } else {
            inDigits = false;
        }
    }
    // The text must also end in a digit, so "3/7/98." is refused.
    if (field != 3 || !inDigits)
        return false;
    // Where year, month and day stand in the text.
    const auto [yearAt, monthAt, dayAt] = order == DateOrder::MDY   ? std::array{2, 0, 1}
                                          : order == DateOrder::DMY ? std::array{2, 1, 0}
                                                                    : std::array{0, 1, 2};
    for (int k = 0; k < 3; ++k)
        if (k != yearAt && digits[k] > 2)
            return false;
    year = values[yearAt];
    // Two digits are placed in a century by the pivot and four are taken as they stand; one or
    // three digits are refused as ambiguous.
    if (digits[yearAt] == 2)
        year += year < TwoDigitYearPivot ? 2000 : 1900;
    else if (digits[yearAt] != 4)
        return false;
    month = values[monthAt];
    day = values[dayAt];
    return QDate::isValid(year, month, day);
}

// A visit outside 1..MaxVisits is ignored. The comparison is made after the text has become a
// DateText, so the patient is marked changed only when the stored form differs.
void StoreVisitDate(AppState& state, Paper paper, int visit, const QString& text) {
    if (visit < 1 || visit > MaxVisits)
        return;
    DateText& slot = paper == Paper::Sialo ? state.Patient.SialoDates[visit] : state.Patient.PerioDates[visit];
    const DateText before = slot;
    slot = text;
    if (!(slot == before))
        MarkPatientChanged(state);
}

VisitRecords VisitRecordsOf(Paper paper) {
    return paper == Paper::Perio ? VisitRecords{ToothCount} : VisitRecords{SialoSiteCount};
}

// Returns a reference into the state, so assigning to the result changes the paper's current
// visit.
std::uint8_t& CurrentVisit(AppState& state, Paper paper) {
    return paper == Paper::Perio ? state.CurrentPerioVisit : state.CurrentSialoVisit;
}

QChar VisitCode(const AppState& state, Paper paper, int box, int visit) {
    return paper == Paper::Perio ? StoredCode(state.Patient.PerioData[box][visit])
                                 : StoredCode(state.Patient.SialoData[box][visit]);
}

bool AddVisit(AppState& state, Paper paper, bool autoFill) {
    return paper == Paper::Perio ? AddPerioVisit(state, autoFill) : AddSialoVisit(state, autoFill);
}

// Any code outside 1 to 5 gives an empty name, which BoxDescription takes as a sign to leave the
// colour out.
QString ColourName(QChar code) {
    switch (code.unicode()) {
    case '1':
        return QStringLiteral("green");
    case '2':
        return QStringLiteral("yellow");
    case '3':
        return QStringLiteral("orange");
    case '4':
        return QStringLiteral("red");
    case '5':
        return QStringLiteral("white");
    default:
        return {};
    }
}

// Builds the spoken text of a box, such as its name followed by ", 45, green". The perio average
// is computed afresh from the site fields and flags, while the colour comes from the stored code.
// A score of 0 is read as "no reading", and the colour still follows, so a pre-filled box says "no
// reading, white". Box and visit are used as indexes unchecked.
QString BoxDescription(const AppState& state, Paper paper, int box, int visit) {
    int score = 0;
    QString name;
    if (paper == Paper::Perio) {
        const ToothRecord& record = state.Patient.PerioData[box][visit];
        std::array<QString, SitesPerTooth> values;
        int selected = 0;
        for (int k = 1; k <= SitesPerTooth; ++k) {
            values[std::size_t(k - 1)] = PerioSiteField(record, k).toString();
            selected += SiteSelected(record, k) ? 1 : 0;
        }
        score = SummariseSamples(values, selected).average;
        name = QStringLiteral("Tooth ") + NumeralToothName(box);
    } else {
        score = int(SialoReading(state.Patient.SialoData[box][visit]).whole);
        name = SialoSiteNumberName(box);
    }
    QString text =
        name + QStringLiteral(", ") + (score != 0 ? QString::number(score) : QStringLiteral("no reading"));
    const QString colour = ColourName(VisitCode(state, paper, box, visit));
    if (!colour.isEmpty())
        text += QStringLiteral(", ") + colour;
    return text;
}
