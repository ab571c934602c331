#include "kit/qt/WindowKit.h"
#include "support/UiFixture.h"
#include "support/WindowsByName.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QToolBar>

#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

// The captions, tooltips, sizes and places that the windows are drawn to,
// written out here as numbers and texts of their own: each is compared with
// the live control of a freshly loaded window, never with the tables the
// windows are built from, so a changed row in a window's table fails here.
// Captions are compared as the user reads them (an "&" marking the access key
// is not shown; "&&" shows one "&").

namespace {

// What the user reads on a control: a window's title bar, a frame's title, a
// button's, check box's or label's caption.
QString Caption(QWidget* window, QWidget* control) {
    QString text;
    if (control == window)
        text = window->windowTitle();
    else if (auto* frame = qobject_cast<QGroupBox*>(control))
        text = frame->title();
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        text = button->text();
    else if (auto* label = qobject_cast<QLabel*>(control))
        text = label->text();
    else if (auto* box = qobject_cast<QLineEdit*>(control))
        text = box->text();
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

struct TextRow {
    const char* window;
    const char* control; // the window's own name for its title
    const char* caption; // nullptr: not checked (set when the window is filled)
    const char* tooltip;
};

// As each window shows them when it is loaded, before it is filled.
const TextRow kTexts[] = {
    // The perio mouth view.
    {"frmDataView", "frmDataView", "Tooth Selection", ""},
    {"frmDataView", "Label1", "I", "Quandrant I"},
    {"frmDataView", "Label2", "II", "Quadrant II"},
    {"frmDataView", "Label3", "IV", "Quandrant IV"},
    {"frmDataView", "Label4", "III", "Quadrant III"},
    {"frmDataView", "cmdchart", "Chart", "Display Charts"},
    {"frmDataView", "cmdaddvisit", "Add Visit", "Make Another Visit"},
    {"frmDataView", "cmdone", "Done", "Click When Done"},
    {"frmDataView", "cmdHelp", "Help", "Show Tooth Selection Help"},
    {"frmDataView", "UpDown1", nullptr, "Click for Previous/Next Visit"},
    {"frmDataView", "calyesno", nullptr, "Click to Show Calendar"},
    {"frmDataView", "AutoFill", "Auto Fill", "Click to Enable/Disable AutoFill"},
    // One tooth's sample entry.
    {"frmTooth", "frmTooth", "Site Selection", ""},
    {"frmTooth", "SSTab1", nullptr, "Select Sites & Enter Sample Values"},
    {"frmTooth", "Check_1", "Facial", "Click to Select/Deselect"},
    {"frmTooth", "Check_2", "Facial Mesial", "Click to Select/Deselect"},
    {"frmTooth", "Check_3", "Lingual Mesial", "Click to Select/Deselect"},
    {"frmTooth", "Check_4", "Lingual", "Click to Select/Deselect"},
    {"frmTooth", "Check_5", "Lingual Distal", "Click to Select/Deselect"},
    {"frmTooth", "Check_6", "Facial Distal", "Click to Select/Deselect"},
    {"frmTooth", "cmdok", "Done", "Return to Mouth View and Save Selections"},
    {"frmTooth", "cmdcancel", "Cancel", "Return to Mouth View Without Saving"},
    {"frmTooth", "cmdreset", "Clear", "To Clear Selected Sites"},
    {"frmTooth", "cmdHelp", "Help", "Show Site Selection Help"},
    // The sialo site view and one site's entry.
    {"frmSialoView", "frmSialoView", "Sialo Site Selection", ""},
    {"frmSialoView", "cmdChart", "Chart", "Display Chart or Table"},
    {"frmSialoView", "cmdaddvisit", "Add Visit", "Make Another Visit"},
    {"frmSialoView", "cmdDone", "Done", ""},
    {"frmSialoView", "cmdHelp", "Help", ""},
    {"frmSialoView", "UpDown1", nullptr, "Click for Previous/Next Visit"},
    {"frmSialoView", "AutoFill", "Auto Fill", ""},
    {"frmSaliva", "frmSaliva", "Quorvatex Professional - Sialo", ""},
    {"frmSaliva", "Frame1", "Sialo Entry", ""},
    {"frmSaliva", "cmdok", "Done", "Save Sialo Entry"},
    {"frmSaliva", "cmdcancel", "Cancel", "Return Without Saving"},
    {"frmSaliva", "cmdreset", "Clear", "Click to Clear Entry"},
    {"frmSaliva", "cmdHelp", "Help", "Click for Help"},
    // The visit date calendar and the print selection.
    {"frmCalendar", "frmCalendar", "Quorvatex Professional Calendar", ""},
    {"frmCalendar", "MonthView", nullptr, "Click to Select Date"},
    {"frmCalendar", "cmdCancel", "Cancel", "Return to Menu Without Date"},
    {"frmCalendar", "cmdHelp", "Help", "Show Calendar Help"},
    {"frmSelect", "frmSelect", "Quorvatex Professional - Print Selection", ""},
    {"frmSelect", "CmdCharts", "Charts", "Click to Print Actual Quorvatex Conversions"},
    {"frmSelect", "CmdTables", "Tables", "Click to Print Average Quorvatex Conversions"},
    {"frmSelect", "CmdCancel", "Cancel", "Click to Return to Menu"},
    // The conversion windows.
    {"frmVolume", "frmVolume", "Quorvatex Professional Conversions", ""},
    {"frmVolume", "Label1", "Quorvatex Score Conversion Table", ""},
    {"frmVolume", "txtooth_1", "1", "Click for Individual Tooth Scores"},
    {"frmVolume", "txtooth_32", "8", "Click for Individual Tooth Scores"},
    {"frmVolume", "Label17", "*** Exceeds Standard Curve", ""},
    {"frmVolume", "Cmdprint", "Print", "Print uL/um Conversions"},
    {"frmVolume", "Cmdok", "Done", "Return to Menu"},
    {"frmVolume", "cmdHelp", "Help", "Click for Help"},
    {"frmVolume", "UpDown", nullptr, "Move to Next Visit"},
    {"frmToothView", "frmToothView", "Quorvatex Professional Conversions", ""},
    {"frmToothView", "cmdOK", "Done", "Click to Return"},
    {"frmToothView", "cmdHelp", "Help", "Show Conversion Help"},
    {"frmSialoAll", "frmSialoAll", "Quorvatex Professional - Sialo Conversions", ""},
    {"frmSialoAll", "lblTitle", "Sialo Conversion Table", ""},
    {"frmSialoAll", "txtooth_1", "1", "Click for Individual Tooth Scores"},
    {"frmSialoAll", "txtooth_18", "18", "Click for Individual Tooth Scores"},
    {"frmSialoAll", "Cmdprint", "Print", "Print uL/um Conversions"},
    {"frmSialoAll", "CmdDone", "Done", "Return to Menu"},
    {"frmSialoAll", "cmdHelp", "Help", "Click for Help"},
    {"frmSialoAll", "UpDown", nullptr, "Move to Next Visit"},
    {"frmSialoOne", "frmSialoOne", "Quorvatex Professional - Sialo Conversions", ""},
    {"frmSialoOne", "CmdDone", "Done", "Click When Done"},
    {"frmSialoOne", "CmdHelp", "Help", "Show Conversion Help"},
    // Calibration, charts, export and the patient's information.
    {"frmCalibrate", "frmCalibrate", "Quorvatex Professional Calibration", ""},
    {"frmCalibrate", "fra_paper", "Calibrate for:", ""},
    {"frmCalibrate", "ChkPeriocal", "Crevicore/Gingistrip", "Calibrate for Perio"},
    {"frmCalibrate", "ChkSialo", "Salistrip", "Calibrate for Sialo"},
    {"frmCalibrate", "Cmdcancel", "Cancel", "Return to Menu"},
    {"frmCalibrate", "Cmdcal", nullptr, "Begin Calibration"},
    {"frmCalibrate", "cmdHelp", "Help", "Show Calibration Help"},
    {"frmCalibrate", "fra_frame", "Notice", ""},
    {"frmChartTabs", "frmChartTabs", "Quorvatex Professional - Chart", ""},
    {"frmChartTabs", "Frame2", "Available Perio Charts", ""},
    {"frmChartTabs", "CmdAverage", "Average", "Show Average Perio Chart"},
    {"frmChartTabs", "CmdPProgress", "Progress", "Show Perio Progress Chart"},
    {"frmChartTabs", "CmdActual", "Actual", "Show Actual Perio Chart"},
    {"frmChartTabs", "Frame3", "Available Sialo Charts", ""},
    {"frmChartTabs", "CmdSialo", "Sialo", "Show Sialo Chart"},
    {"frmChartTabs", "CmdSProgress", "Progress", "Show Sialo Progress Chart"},
    {"frmChartTabs", "Frame1", "Options", ""},
    {"frmChartTabs", "UpDown", nullptr, "Goto Next Visit"},
    {"frmChartTabs", "Cmdprint", "Print", "Click to Print Chart"},
    {"frmChartTabs", "Cmdview", "View", "Click to View Data"},
    {"frmChartTabs", "Cmdone", "Done", "Click When Done"},
    {"frmChartTabs", "CmdHelp", "Help", "Show Chart Help"},
    {"frmexport", "frmexport", "Quorvatex Professional - Export", ""},
    {"frmexport", "Perioframe", "Perio Export Options", ""},
    {"frmexport", "ChkPerioinfo", "Patient Information", "Click to Export Patient Info"},
    {"frmexport", "ChkPeriocomma", "Comma Delineated", "Click to Comma Delineate"},
    {"frmexport", "ChkPeriouL", "Volume in µL's", "Click to Export uL"},
    {"frmexport", "ChkPerioum", "Thickness in µm's", "Click to Export um"},
    {"frmexport", "ChkActual", "Actual Scores", "Click to Export Actual Scores"},
    {"frmexport", "ChkAverage", "Average Scores", "Click to Export Average Scores"},
    {"frmexport", "Sialoframe", "Sialo Export Options", ""},
    {"frmexport", "ChkSialoinfo", "Patient Information", "Click to Export Patient Info"},
    {"frmexport", "ChkSialocomma", "Comma Delineated", "Click to Comma Delineate"},
    {"frmexport", "ChkSialoul", "Volume in µL's", "Click to Export uL"},
    {"frmexport", "ChkSialoum", "Thickness  in µm's", "Click to Export um"},
    {"frmexport", "ChkSialo", "Sialo Scores", "Click to Export Sialo Scores"},
    {"frmPatient", "frmPatient", "Patient Information", ""},
    {"frmPatient", "cmdok", "Done", "Save and Return to Menu"},
    {"frmPatient", "cmdcancel", "Cancel", "Return Without Saving"},
    {"frmPatient", "cmdNotes", "Notes", "Click for Patient Notes"},
    {"frmPatient", "cmdHelp", "Help", "Show Patient Info Help"},
};

// A window's size in twips.
struct SizeRow {
    const char* window;
    int width, height;
};

const SizeRow kSizes[] = {
    {"frmMain", 5910, 3255},     {"frmSelect", 3480, 1485},  {"frmCalculator", 2430, 4050},
    {"frmSialoView", 6300, 4770}, {"frmTables", 9900, 7440}, {"frmWait", 3915, 1905},
    {"frmPatient", 8010, 5355},  {"frmNotes", 7185, 4890},   {"frmBrowser", 6540, 7785},
    {"frmAbout", 5865, 3630},    {"frmSplash", 7455, 4710},
};

// The sialo sites' labels: left and top edge in twips, each 255 twips square.
const QPoint kSialoSites[] = {
    {1080, 1560}, {2040, 1560}, {1320, 1080}, {1920, 1080}, {1320, 2520}, {1800, 2520},
    {1320, 3240}, {1800, 3240}, {360, 1800},  {2760, 1800}, {1320, 600},  {1920, 600},
    {1320, 3960}, {1800, 3960}, {3960, 2280}, {4440, 2280}, {3960, 2880}, {4440, 2880},
};

class WindowTexts : public UiFixture {
protected:
    QWidget* loaded(const char* name) {
        QWidget* w = WindowsByName::load(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

// The keys a tooltip names after its own text, in brackets, so that a
// keyboard user finds them where the mouse user looks.
struct KeyNote {
    const char* window;
    const char* control;
    const char* keys;
};
const KeyNote kKeyNotes[] = {
    {"frmDataView", "UpDown1", "Page Down/Page Up"},
    {"frmDataView", "calyesno", "Alt+D"},
    {"frmDataView", "cmdaddvisit", "Alt+A"},
    {"frmSialoView", "UpDown1", "Page Down/Page Up"},
    {"frmSialoView", "cmdaddvisit", "Alt+A"},
    {"frmChartTabs", "UpDown", "Page Up/Page Down"},
    {"frmTooth", "Check_1", "or Type the Score"},
    {"frmTooth", "Check_2", "or Type the Score"},
    {"frmTooth", "Check_3", "or Type the Score"},
    {"frmTooth", "Check_4", "or Type the Score"},
    {"frmTooth", "Check_5", "or Type the Score"},
    {"frmTooth", "Check_6", "or Type the Score"},
    {"frmTooth", "cmdok", "Enter; Ctrl+Enter Goes On to the Next Tooth"},
    {"frmSaliva", "cmdok", "Enter; Ctrl+Enter Goes On to the Next Site"},
};

// A control's tooltip: its own text, and the keys it names, if any.
QString ExpectedTooltip(const TextRow& row) {
    QString tip = QString::fromUtf8(row.tooltip);
    for (const KeyNote& note : kKeyNotes)
        if (std::string_view(note.window) == row.window && std::string_view(note.control) == row.control)
            tip += QStringLiteral(" (") + QString::fromUtf8(note.keys) + QLatin1Char(')');
    return tip;
}

// Where a box stands beside an outline, by its centre: "left" or "right"
// outside the middle half of the outline's width, "upper" or "lower" outside
// the middle half of its height, "middle" within it.
std::string AcrossOf(const QRect& box, const QRect& outline) {
    const int x = box.center().x(), mid = outline.center().x(), quarter = outline.width() / 4;
    return x < mid - quarter ? "left" : x > mid + quarter ? "right" : "middle";
}
std::string DownOf(const QRect& box, const QRect& outline) {
    const int y = box.center().y(), mid = outline.center().y(), quarter = outline.height() / 4;
    return y < mid - quarter ? "upper" : y > mid + quarter ? "lower" : "middle";
}

} // namespace

TEST_F(WindowTexts, EveryControlShowsItsCaptionAndTooltip) {
    openDoeJohn();
    std::map<std::string, QWidget*> windows;
    for (const TextRow& row : kTexts) {
        SCOPED_TRACE(std::string(row.window) + " " + row.control);
        QWidget*& window = windows[row.window];
        if (!window)
            window = loaded(row.window);
        if (!window)
            continue;
        QWidget* control = row.control == std::string_view(row.window)
                               ? window
                               : window->findChild<QWidget*>(QString::fromLatin1(row.control));
        ASSERT_NE(control, nullptr) << "no control " << row.control;
        if (row.caption) {
            EXPECT_EQ(Caption(window, control), QString::fromUtf8(row.caption));
        }
        EXPECT_EQ(control->toolTip(), ExpectedTooltip(row));
    }
}

TEST_F(WindowTexts, WindowsHaveTheirSizesInTwips) {
    openDoeJohn();
    for (const SizeRow& row : kSizes) {
        SCOPED_TRACE(row.window);
        QWidget* w = loaded(row.window);
        if (!w)
            continue;
        EXPECT_EQ(w->size(), QSize(WindowKit::tw(row.width), WindowKit::tw(row.height)));
    }
}

TEST_F(WindowTexts, SialoSitesStandOnTheMouthDrawing) {
    openDoeJohn();
    QWidget* view = loaded("frmSialoView");
    ASSERT_NE(view, nullptr);
    for (int s = 1; s <= 18; ++s) {
        SCOPED_TRACE(s);
        auto* site = find<QLabel>(view, QStringLiteral("color_%1").arg(s));
        if (!site)
            continue;
        const QPoint at = kSialoSites[s - 1];
        const QRect place = WindowKit::twRect(at.x(), at.y(), 255, 255);
        EXPECT_EQ(site->geometry(), place) << "at (" << site->x() << ", " << site->y() << "), not (" << place.x()
                                           << ", " << place.y() << ")";
        EXPECT_EQ(site->text(), QString::number(s));
    }
}

// Each site's check box and value box stand around the tooth crown's outline
// at the site's place, on either side of it.
TEST_F(WindowTexts, ToothSitesStandAroundTheCrownAtTheirPlaces) {
    openDoeJohn();
    QWidget* tooth = loaded("frmTooth");
    ASSERT_NE(tooth, nullptr);
    QWidget* crown = find(tooth, QStringLiteral("crown"));
    ASSERT_NE(crown, nullptr);
    const QRect outline(crown->mapTo(tooth, QPoint(0, 0)), crown->size());
    struct Place {
        const char* across;
        const char* down;
    };
    // Facial, Facial Mesial, Lingual Mesial, Lingual, Lingual Distal, Facial Distal.
    const Place places[] = {{"left", "middle"},  {"left", "upper"},  {"right", "upper"},
                            {"right", "middle"}, {"right", "lower"}, {"left", "lower"}};
    for (int k = 1; k <= 6; ++k) {
        for (const char* kind : {"Check_%1", "vals_%1"}) {
            const QString name = QString::fromLatin1(kind).arg(k);
            SCOPED_TRACE(name.toStdString());
            QWidget* box = find(tooth, name);
            if (!box)
                continue;
            const QRect at(box->mapTo(tooth, QPoint(0, 0)), box->size());
            EXPECT_EQ(AcrossOf(at, outline), places[k - 1].across);
            EXPECT_EQ(DownOf(at, outline), places[k - 1].down);
            // Beside the outline, never over it.
            EXPECT_FALSE(at.intersects(outline));
        }
    }
}

// The teeth stand in four quadrants around the midlines: quadrant I upper
// left, II upper right, III lower right, IV lower left; in each, position 1
// next to the vertical midline and position 8 at the end of the arch.
TEST_F(WindowTexts, TeethStandInTheirQuadrants) {
    openDoeJohn();
    QWidget* view = loaded("frmDataView");
    ASSERT_NE(view, nullptr);
    QRect teeth[33];
    QRect all;
    for (int t = 1; t <= 32; ++t) {
        auto* box = find<QLabel>(view, QStringLiteral("color_%1").arg(t));
        if (!box)
            return;
        teeth[t] = QRect(box->mapTo(view, QPoint(0, 0)), box->size());
        all |= teeth[t];
        EXPECT_EQ(box->text(), QString::number((t - 1) % 8 + 1)) << t;
    }
    const QPoint middle = all.center();
    for (int q = 1; q <= 4; ++q) {
        SCOPED_TRACE(q);
        const bool left = q == 1 || q == 4, upper = q <= 2;
        for (int n = 1; n <= 8; ++n) {
            const QRect& box = teeth[8 * (q - 1) + n];
            EXPECT_EQ(box.center().x() < middle.x(), left) << n;
            EXPECT_EQ(box.center().y() < middle.y(), upper) << n;
        }
        // Position 1 nearest the vertical midline, position 8 farthest.
        const auto away = [&](int n) { return std::abs(teeth[8 * (q - 1) + n].center().x() - middle.x()); };
        for (int n = 2; n <= 8; ++n)
            EXPECT_LT(away(1), away(n)) << n;
        for (int n = 1; n <= 7; ++n)
            EXPECT_GT(away(8), away(n)) << n;
    }
}

// The main window's toolbar keys, left to right, with their tooltips; a
// separator between Print and Info.
TEST_F(WindowTexts, TheMainToolbarKeysInTheirOrderWithTheirTooltips) {
    const char* const keys[][2] = {
        {"New", "Create New Patient"},
        {"Open", "Open Patient File"},
        {"Save", "Save Patient Info"},
        {"Close", "Close Patient File"},
        {"Export", "Export Patient Info"},
        {"Print", "Print Charts and Tables"},
        {"-", ""},
        {"Info", "Enter/Edit Patient Info"},
        {"Notes", "Enter/Edit Patient Notes"},
        {"Perio", "Enter/Edit Perio Samples"},
        {"Sialo", "Enter/Edit Sialo Samples"},
        {"Charts", "Show Perio and Sialo Charts"},
        {"Tables", "Show Perio and Sialo Tables"},
        {"Calc", "Start RezudEdev"},
        {"Browser", "Go On-Line"},
        {"Help", "Display Help"},
        {"Exit", "Click to Exit Professional"},
    };
    QWidget* main = loaded("frmMain");
    ASSERT_NE(main, nullptr);
    auto* bar = find<QToolBar>(main, QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    QStringList shown, expected;
    for (QAction* a : bar->actions())
        shown << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QStringLiteral(": ") + a->toolTip());
    for (const auto& k : keys)
        expected << (k[0] == std::string_view("-") ? QStringLiteral("-")
                                                    : QStringLiteral("tb%1: %2").arg(QLatin1String(k[0]),
                                                                                     QLatin1String(k[1])));
    EXPECT_EQ(shown, expected);
}
