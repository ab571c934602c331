#pragma once

#include "kit/AppState.h"
#include "patient/Readings.h"
#include "platform/Ui.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <array>
#include <optional>

// Window-free rules of the sample-entry windows: visit stepping and adding,
// the tooth sample summary, the checks of typed scores and the visit date
// text. Teeth and sites are named by patient/Readings.h.

// The visit after one arrow click: a non-zero arrow value steps forward while
// below count, zero steps back while above 1.
int StepVisit(int current, int count, int arrowValue);

// Adds a perio visit when fewer than 25 are in use. With autoFill, every tooth
// whose record at the previous visit has a code "1".."5" gets code "5" and
// that visit's site flags at the new visit; scores are not copied. Marks the
// patient as changed. False (and nothing changed) at 25 visits.
bool AddPerioVisit(AppState& state, bool autoFill);
// The same for sialo: code "5" for each site coded "1".."5" before.
bool AddSialoVisit(AppState& state, bool autoFill);

// Number of samples, sites above threshold and the average of a tooth's six
// score boxes, each read as a stored field is (patient/Readings.h). Blank or
// empty boxes count 0; the average divides by the number of selected sites,
// an empty one too, and rounds half to even (0 with no site selected).
struct SampleSummary {
    int aboveThreshold = 0;
    int average = 0;
};
SampleSummary SummariseSamples(const std::array<QString, SitesPerTooth>& values, int selectedCount);

// Where the keyboard goes in the tooth window: a site's check box or its
// score box (shown for a selected site only).
struct SiteStop {
    int site = 1; // 1..6
    bool score = false;
    friend bool operator==(const SiteStop&, const SiteStop&) = default;
};
using SiteSelection = std::array<bool, SitesPerTooth>;
// The first focus: the score box of the first selected site, else the first
// site's check box.
SiteStop FirstSiteStop(const SiteSelection& selected);
// Where Tab goes from a site's stop: from a score box to the score box of the
// next selected site (the scores of an Auto-Filled visit are one Tab apart),
// else to the next site's check box; from a selected site's check box to its
// score box; from another check box into the next site, its score box when it
// is selected, its check box when not. Empty after the last site: on to the
// buttons.
std::optional<SiteStop> NextSiteStop(const SiteSelection& selected, SiteStop from);
// Where Tab goes from the last button: into the first site as above.
SiteStop SiteStopAfterButtons(const SiteSelection& selected);
// Where Shift+Tab goes, the exact reverse of Tab: to the stop from which Tab
// comes to from; from a stop Tab never comes to (the check box of a selected
// site, reached by a click), to the last stop Tab walks before it. Empty
// before the first stop: back to the buttons.
std::optional<SiteStop> PreviousSiteStop(const SiteSelection& selected, SiteStop from);
// Where Shift+Tab goes from the first button: the last stop Tab walks.
SiteStop SiteStopBeforeButtons(const SiteSelection& selected);

// Label texts of the tooth window.
// "Visit " and the visit number; "of " and the visit count.
QString VisitText(int visit);
QString VisitCountText(int count);
// Both on one line: "Visit 2 of 5".
QString VisitOfText(int visit, int count);

QString SampleCountText(int count);        // after a site change
QString SampleCountLoadingText();          // when the window loads
QString ThresholdText(int aboveThreshold); // two lines
QString AverageText(int average);          // two lines

// Why a typed score is refused. The text is checked with its blanks stripped;
// an empty text is no score and is accepted.
enum class EntryFault { None, InvalidCharacters, TooLong, OutOfRange };
EntryFault CheckScoreText(const QString& stripped);
// The sialo entry window checks the value before the length: a non-digit,
// then a value above 200, then four or more characters (leading zeros).
EntryFault CheckSialoScoreText(const QString& stripped);

// The message for a refused score in the tooth window and in the sialo entry
// window.
platform::Message ToothEntryMessage(EntryFault fault);
platform::Message SialoEntryMessage(EntryFault fault);

// Writes a tooth's site flags, the six score texts (left-aligned in four
// characters) and the colour code into its record.
void WriteToothRecord(ToothRecord& record, const std::array<bool, SitesPerTooth>& selected,
                      const std::array<QString, SitesPerTooth>& values, QChar code);

// Whether site 1..6 of a tooth record is selected, as the tooth window reads
// its flag: a flag that reads as a number other than 0.
bool SiteSelected(const ToothRecord& record, int site);

// A checked sialo score text right-aligned in the three score positions.
QString SialoScoreField(const QString& stripped);
// The sialo record Done stores for a checked score text: the score
// right-aligned, then the colour code of its band (from the code stored, for
// a site without a score).
SialoRecord SialoRecordWithScore(const SialoRecord& stored, const QString& stripped);

// The text stored as a visit date: date in the given date form, cut or padded
// to 8 characters.
QString DateTextFromFormat(const QDate& date, const QString& format);
// The form a visit date of locale is stored in: its short date form where
// every date of it fits in the 8 characters, else the same form with a
// two-digit year (dd/MM/yyyy as dd/MM/yy, yyyy-MM-dd as yy-MM-dd), else
// dd/MM/yy, MM/dd/yy or yy-MM-dd in the form's order. The order of day,
// month and year is always the short date form's, which reads the text back.
QString VisitDateFormat(const QLocale& locale);
// A date as stored: in VisitDateFormat(locale), padded to 8 characters.
QString VisitDateText(const QDate& date, const QLocale& locale);

// Reading a stored visit date text back as a day. The order of day, month and
// year is that of the short date form the text was written in.
enum class DateOrder { MDY, DMY, YMD };
// The order of the first d, M and y in a date form; MDY when one is missing.
DateOrder DateOrderOf(const QString& format);
// Two-digit years are read within this century window: 50..99 as 1950..1999,
// 00..49 as 2000..2049.
inline constexpr int TwoDigitYearPivot = 50;
// The day a stored date text names, read in order: three runs of digits
// (day and month of one or two digits, the year of two or four) divided by
// anything but letters and digits, blanks around it ignored. An invalid date
// when the text does not read so (a blank date, a cut year, a month name, a
// day that is not in the calendar).
QDate ReadVisitDate(QStringView text, DateOrder order);
// The same as a year, month and day; false when the text does not read as a
// date.
bool ReadVisitDate(QStringView text, DateOrder order, int& year, int& month, int& day);

// Stores a visit date text (8 characters) for the perio or sialo visit;
// marks the patient as changed when the date differs.
void StoreVisitDate(AppState& state, Paper paper, int visit, const QString& text);

// The visits of one paper type, as the two sample views step through them.
// The boxes of a visit: 32 teeth or 18 sites.
struct VisitRecords {
    int boxes;
};
VisitRecords VisitRecordsOf(Paper paper);
// The visit on show in the paper's view (CurrentPerioVisit or CurrentSialoVisit).
std::uint8_t& CurrentVisit(AppState& state, Paper paper);
// The colour code of box (tooth or site) at visit.
QChar VisitCode(const AppState& state, Paper paper, int box, int visit);
// AddPerioVisit or AddSialoVisit.
bool AddVisit(AppState& state, Paper paper, bool autoFill);

// The colour a colour code stands for, as a word ("green", "yellow",
// "orange", "red", "white"); empty for no colour.
QString ColourName(QChar code);
// What a screen reader says of box (tooth or site) at visit: "Tooth I - 1,
// 45, yellow" (the name, the whole average of its sampled sites as the tooth
// window counts it, the colour) or "Site 5, 87, orange"; "no reading" in
// place of a score of 0.
QString BoxDescription(const AppState& state, Paper paper, int box, int visit);
