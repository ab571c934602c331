/*
 * Shows one of three score tables at a time and leads from it to printing, copying and the
 * conversion windows. The constructor lays out the window with an empty grid and printing off. A
 * table button then calls fill, which sets ReportType_, PerioFlag_ and CellOkay_ and gives the
 * model a new grid; later clicks on cells and the print command depend on that state. Conversions
 * open only when the paper concerned is calibrated, otherwise a message appears. Positions are
 * written in twips for the smallest window size, and resizeEvent adds whatever the window has
 * grown by.
 */
#include "tables/frmTables.h"

#include "app/AppState.h"
#include "app/qt/ControlKit.h"
#include "app/qt/Navigator.h"
#include "app/qt/PatientBound.h"
#include "app/qt/WindowKit.h"
#include "conversion/frmSialoAll.h"
#include "conversion/frmSialoOne.h"
#include "conversion/frmToothView.h"
#include "conversion/frmVolume.h"
#include "help/qt/HelpRule.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "reports/ReportCommands.h"
#include "tables/frmWait.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <tuple>

using namespace platform;
using WindowKit::tw;
using WindowKit::twRect;

namespace {

// The laid-out size of the window, in twips: the least it may be.
constexpr int kWidthTwips = 9900;
// resizeEvent measures growth from this size, so a change to the layout has to change these two
// constants as well.
constexpr int kHeightTwips = 7440;
// Where its size is kept in the settings store.
const QString kSizeKey = QStringLiteral("Tables");

// The grid's row height and the width of its row labels, in twips.
constexpr int kRowTwips = 300;
// Both the model's size hints and the view's headers use these two sizes, which keeps them in
// agreement.
constexpr int kRowLabelTwips = 960;

// The caption of the grid's rows, set vertically and read from bottom to top.
class VerticalCaption : public QWidget {
public:
    VerticalCaption(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        // The half-pixel inset centres the one-pixel pen on whole pixels. The line stays sharp
        // under antialiasing, and its right and bottom edges stay inside the widget.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        QFont f = ControlKit::pointFont(14, true);
        p.setFont(f);
        p.setPen(QColor(0, 0, 128));
        // Moving the origin to the bottom left corner before turning makes the text run upwards.
        // Width and height then change places: a caption 40 wide and 300 high draws its text in a
        // box 300 wide and 40 high.
        p.translate(0, height());
        p.rotate(-90);
        p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

enum class Picture { Print, Done, Help };

// The pictures of the Options buttons.
QIcon drawnIcon(Picture kind) {
    // All coordinates below refer to this 32 by 32 canvas; the buttons scale the icon to their own
    // icon size.
    const int s = 32;
    QPixmap pm(s, s);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    switch (kind) {
    case Picture::Print:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10)); // paper going in
        p.setBrush(QColor(170, 170, 180));
        p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2); // body
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 20, 16, 9)); // printed sheet
        p.drawLine(QPointF(11, 23.5), QPointF(21, 23.5));
        p.drawLine(QPointF(11, 26), QPointF(19, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 170, 0));
        p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
        break;
    case Picture::Done:
        p.setPen(QPen(QColor(0, 140, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 25), QPointF(27, 7)}));
        break;
    case Picture::Help:
        p.setBrush(QColor(30, 80, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setPen(Qt::white);
        QFont f = ControlKit::pointFont(16, true);
        // A size in pixels replaces the point size, so the question mark fits the 28-pixel disc at
        // any screen resolution.
        f.setPixelSize(22);
        p.setFont(f);
        p.drawText(QRect(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    return QIcon(pm);
}

QGroupBox* makeFrame(QWidget* parent, const QString& name, const QString& title, int left, int top, int width,
                     int height) {
    auto* f = new QGroupBox(title, parent);
    // resizeEvent finds the frames again by these names.
    f->setObjectName(name);
    // Child widgets would inherit this bold face, which is why the constructor gives each button a
    // font of its own.
    f->setFont(ControlKit::pointFont(8.25, true));
    f->setGeometry(twRect(left, top, width, height));
    return f;
}

} // namespace


frmTables::frmTables() {
    setObjectName(QStringLiteral("frmTables"));
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    setWindowTitle(QStringLiteral("Quorvatex Professional - Data View"));
    WindowKit::makeSizableWindow(this, kWidthTwips, kHeightTwips, kSizeKey);
    // The window takes the background colour of text fields and lists, so the area around the grid
    // matches the grid.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    setPalette(pal);
    setAutoFillBackground(true);

    GridTitle_ = ControlKit::makeLabel(this, QStringLiteral("GridTitle"), QString(), 480, 60, 8895, 600);
    GridTitle_->setFont(ControlKit::pointFont(18, false));
    GridTitle_->setAlignment(Qt::AlignCenter);

    // The two captions share one place. Both are hidden at first, and fill shows the one that fits
    // the table.
    PPicture_ = new VerticalCaption(QStringLiteral("Perio Site(s)"), this);
    PPicture_->setObjectName(QStringLiteral("PPicture"));
    PPicture_->setGeometry(twRect(480, 720, 600, 4935));
    SPicture_ = new VerticalCaption(QStringLiteral("Sialo Site(s)"), this);
    SPicture_->setObjectName(QStringLiteral("SPicture"));
    SPicture_->setGeometry(twRect(480, 720, 600, 4935));

    model_ = new ScoreGridModel(this);
    // A fixed-pitch face lines up the padded tooth labels ("QI   1" under
    // "QIII 1") and the scores stored with their trailing blanks.
    QFont cells = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed font can have a size of its own; the window's size is used instead.
    cells.setPointSizeF(font().pointSizeF());
    // Font and section sizes are set before the view is attached, so its first layout already uses
    // them.
    model_->setFont(cells);
    model_->setSectionSizes(QSize(tw(ScoreGrid::DataColumnTwips), tw(ScoreGrid::HeaderRowTwips)),
                            QSize(tw(kRowLabelTwips), tw(kRowTwips)));
    FlexGrid_ = new QTableView(this);
    FlexGrid_->setObjectName(QStringLiteral("FlexGrid"));
    FlexGrid_->setGeometry(twRect(1200, 720, 8175, 4935));
    // The view keeps this one model; fill replaces the grid inside it, and the selection model
    // stays the same object.
    FlexGrid_->setModel(model_);
    FlexGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Ctrl and Shift can pick scattered cells, which GridCopyText spreads over full rows and
    // columns.
    FlexGrid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FlexGrid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    FlexGrid_->setWordWrap(true);
    FlexGrid_->setCornerButtonEnabled(false);
    // Tab leaves the grid for the next control; the arrow keys move between
    // cells.
    FlexGrid_->setTabKeyNavigation(false);
    QHeaderView* top = FlexGrid_->horizontalHeader();
    // Fixed sections cannot be dragged, so they keep the sizes the model reports.
    top->setSectionResizeMode(QHeaderView::Fixed);
    top->setDefaultSectionSize(tw(ScoreGrid::DataColumnTwips));
    top->setMinimumSectionSize(tw(ScoreGrid::DataColumnTwips));
    top->setFixedHeight(tw(ScoreGrid::HeaderRowTwips));
    top->setHighlightSections(false);
    QHeaderView* side = FlexGrid_->verticalHeader();
    side->setSectionResizeMode(QHeaderView::Fixed);
    side->setDefaultSectionSize(tw(kRowTwips));
    side->setFixedWidth(tw(kRowLabelTwips));
    side->setHighlightSections(false);
    FlexGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see the copy key before the table handles it.
    FlexGrid_->installEventFilter(this);
    connect(FlexGrid_, &QTableView::clicked, this, &frmTables::FlexGrid_Click);
    connect(FlexGrid_, &QWidget::customContextMenuRequested, this, &frmTables::gridMenu);

    // A row holds what differs between the buttons; left is counted from the frame's edge in
    // twips.
    struct Button {
        const char* name;
        const char* caption;
        void (frmTables::*slot)();
        int left;
    };
    // Only the frames' titles are bold; a font set as it is would be taken
    // for no font of the button's own and the frame's bold passed on.
    QFont plain = font();
    plain.setBold(false);
    auto* tables =
        makeFrame(this, QStringLiteral("Frame2"), QStringLiteral("Available Tables"), 480, 5880, 3600, 1200);
    // With a width of 1020, the first button ends at 180 + 1020 = 1200, 90 twips before the next.
    // The last ends at 3420, which leaves 180 at the right of the 3600 wide frame.
    const Button tableButtons[] = {
        {"CmdAverage", "Average", &frmTables::CmdAverage_Click, 180},
        {"CmdActual", "Actual", &frmTables::CmdActual_Click, 1290},
        {"CmdSialo", "Sialo", &frmTables::CmdSialo_Click, 2400},
    };
    for (const Button& b : tableButtons) {
        auto* button =
            ControlKit::makeButton(tables, QString::fromLatin1(b.name), QString::fromLatin1(b.caption),
                                   QString(), b.left, 420, 1020, 495);
        button->setFont(plain);
        connect(button, &QPushButton::clicked, this, b.slot);
    }
    auto* conversions =
        makeFrame(this, QStringLiteral("Frame3"), QStringLiteral("Conversions"), 4200, 5880, 2400, 1200);
    // CmdSialoConv differs from the CmdSialo of the other frame, so a search by object name finds
    // one button only.
    const Button conversionButtons[] = {
        {"CmdPerio", "Perio", &frmTables::CmdPerio_Click, 180},
        {"CmdSialoConv", "Sialo", &frmTables::CmdSialoConv_Click, 1260},
    };
    for (const Button& b : conversionButtons) {
        auto* button =
            ControlKit::makeButton(conversions, QString::fromLatin1(b.name), QString::fromLatin1(b.caption),
                                   QString(), b.left, 420, 960, 495);
        button->setFont(plain);
        connect(button, &QPushButton::clicked, this, b.slot);
    }

    auto* options =
        makeFrame(this, QStringLiteral("Frame1"), QStringLiteral("Options"), 6720, 5880, 2655, 1200);
    struct PictureButton {
        const char* name;
        const char* caption;
        const char* tip;
        Picture picture;
        void (frmTables::*slot)();
        int left;
    };
    // Each button is 765 wide: the first ends at 885, 60 before the next, and the last at 2535,
    // 120 from the right edge of the frame.
    const PictureButton optionButtons[] = {
        {"CmdPrint", "Print", "", Picture::Print, &frmTables::CmdPrint_Click, 120},
        {"CmdDone", "Done", "Click When Done", Picture::Done, &frmTables::CmdDone_Click, 945},
        {"CmdHelp", "Help", "", Picture::Help, &frmTables::CmdHelp_Click, 1770},
    };
    QAbstractButton* done = nullptr;
    for (const PictureButton& b : optionButtons) {
        auto* button = new QToolButton(options);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.caption));
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setFont(plain);
        button->setIcon(drawnIcon(b.picture));
        button->setIconSize(QSize(tw(360), tw(360)));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setGeometry(twRect(b.left, 270, 765, 855));
        connect(button, &QToolButton::clicked, this, b.slot);
        // The two buttons needed later are recognised by their slot. CmdPrint_ is a member because
        // fill enables it; done is needed only for the key declaration below.
        if (b.slot == &frmTables::CmdPrint_Click)
            CmdPrint_ = button;
        if (b.slot == &frmTables::CmdDone_Click)
            done = button;
    }
    // Must follow the loop, since the Done pointer is null until its button is made.
    WindowKit::declareKeys(this, {.defaultButton = CmdPrint_, .cancelButton = done});

    // Load: the main window goes out of the way, no table yet.
    WindowKit::centre(this, Navigator::mainWindow());
    Navigator::hideMain();
    // Printing needs the report type that fill sets, so the button stays off until a table is
    // loaded.
    CmdPrint_->setEnabled(false);
    PPicture_->hide();
    SPicture_->hide();
}

void frmTables::fill(ScoreTable table) {
    // PerioFlag_ changes before the grid does. With cell clicks off in between, a click cannot
    // match the new flag with a cell of the old table.
    CellOkay_ = false;
    ReportType_ = ReportTypeText(table);
    // True for both perio tables, actual and average.
    PerioFlag_ = table != ScoreTable::Sialo;
    PPicture_->setVisible(PerioFlag_);
    SPicture_->setVisible(!PerioFlag_);
    GridTitle_->setText(QStringLiteral("Visit(s)"));

    // Stays open while the grid is built and is closed again below; the focus then goes back to
    // this window.
    auto* wait = Navigator::open<frmWait>(this);
    WindowKit::centre(wait, this);
    wait->ShowMessage(WaitMessage(table));
    FlexGrid_->clearSelection();
    // The grid is a copy of the readings at this moment. Pressing a table button again builds it
    // anew.
    model_->setGrid(BuildScoreGrid(State(), table));
    wait->close();
    Navigator::focus(this);

    CmdPrint_->setEnabled(true);
    // A column of the average and sialo tables is a visit. The actual table has SitesPerTooth
    // columns for each visit, so its column number would name the wrong visit, and its cells open
    // nothing.
    CellOkay_ = table != ScoreTable::Actual;
}

void frmTables::CmdActual_Click() {
    fill(ScoreTable::Actual);
}
void frmTables::CmdAverage_Click() {
    fill(ScoreTable::Average);
}
void frmTables::CmdSialo_Click() {
    fill(ScoreTable::Sialo);
}

void frmTables::FlexGrid_Click() {
    if (!CellOkay_)
        return;
    // The slot takes no index from the clicked signal and uses the current cell instead.
    const QModelIndex current = FlexGrid_->currentIndex();
    if (!current.isValid())
        return;
    // The model leaves out the fixed row and column: its cell (0, 0) is the
    // grid's row 1, column 1.
    const int row = current.row() + 1;
    const int col = current.column() + 1;
    const AppState& s = State();
    // The row is the tooth or the sialo site and the column is the visit. In the average table,
    // model cell (4, 1) becomes row 5, column 2 and opens tooth row 5 at visit 2.
    if (PerioFlag_) {
        // Read at each click, so a calibration made while this window is open counts at once.
        if (!s.Calibration.PerioCalibrated) {
            No_Calibrate(QStringLiteral("Perio"));
            return;
        }
        auto* view = Navigator::open<frmToothView>(this);
        // The window is opened first and then told which tooth and visit to show.
        view->LoadTooth(row, col);
    } else {
        if (!s.Calibration.SialoCalibrated) {
            No_Calibrate(QStringLiteral("Sialo"));
            return;
        }
        auto* one = Navigator::open<frmSialoOne>(this);
        one->LoadSite(row, col);
    }
}

void frmTables::CmdPerio_Click() {
    // Depends only on the calibration, not on the table shown, so it also works before any table
    // is loaded.
    if (State().Calibration.PerioCalibrated)
        Navigator::open<frmVolume>(this);
    else
        No_Calibrate(QStringLiteral("Perio"));
}

void frmTables::CmdSialoConv_Click() {
    if (State().Calibration.SialoCalibrated)
        Navigator::open<frmSialoAll>(this);
    else
        No_Calibrate(QStringLiteral("Sialo"));
}

void frmTables::CmdPrint_Click() {
    // The report follows the table loaded last, since fill sets the type.
    reports::RunScoreReport(ReportType());
}

void frmTables::CmdDone_Click() {
    // Goes through closeEvent, so the window's size is saved here too.
    close();
}

void frmTables::CmdHelp_Click() {
    OpenHelp(QStringLiteral("030.htm"));
}

// Message only completes the window title; the text of the message is the same for both papers.
void frmTables::No_Calibrate(const QString& Message) {
    ui().ask({QStringLiteral("Sorry, Cannot Display Conversion Table\rQuorvatex Must Be Calibrated!"),
              QStringLiteral("Quorvatex Professional ") + Message, Icon::Exclamation, Buttons::Ok,
              Answer::Ok});
}

void frmTables::CopySelection() {
    QList<QPoint> cells;
    // The order of the selected indexes does not matter, because GridCopyText sorts rows and
    // columns itself. Adding 1 turns model positions into grid positions.
    for (const QModelIndex& i : FlexGrid_->selectionModel()->selectedIndexes())
        cells.append(QPoint(i.row() + 1, i.column() + 1));
    const QString text = GridCopyText(model_->grid(), cells);
    // With nothing selected, the clipboard keeps what it had.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void frmTables::gridMenu(const QPoint& pos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("GridMenu"));
    QAction* copy = menu.addAction(QStringLiteral("&Copy"), this, &frmTables::CopySelection);
    copy->setObjectName(QStringLiteral("mnuCopy"));
    // The menu exists only while it is open. At other times, eventFilter answers the copy key in
    // the grid.
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(FlexGrid_->selectionModel()->hasSelection());
    QAction* all = menu.addAction(QStringLiteral("Select &All"), FlexGrid_, &QTableView::selectAll);
    all->setObjectName(QStringLiteral("mnuSelectAll"));
    all->setShortcut(QKeySequence::SelectAll);
    // Before the first table is loaded there are no rows to select.
    all->setEnabled(model_->rowCount() > 0);
    // For a scrolling view the requested position is relative to the viewport, not to the whole
    // widget, so the viewport does the mapping.
    menu.exec(FlexGrid_->viewport()->mapToGlobal(pos));
}

bool frmTables::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends ShortcutOverride before treating a key as a shortcut. Accepting it makes the key
    // arrive as an ordinary key press, and only that second event copies, so one press copies
    // once.
    if (watched == FlexGrid_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                CopySelection();
            // Stops the event here; the table's own handling would copy just the current cell,
            // without row and column names.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmTables::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The grid takes what the window grows by; its captions follow it and
    // the frames of buttons stay under it, centred.
    const int dw = std::max(0, width() - tw(kWidthTwips));
    // A window 200 pixels wider and 100 higher than laid out gives the grid all of both, and moves
    // the button frames 100 to the right and 100 down. Below the laid-out size, both values stay
    // 0.
    const int dh = std::max(0, height() - tw(kHeightTwips));
    // Each geometry starts from the laid-out position, not the current one, so repeated resizing
    // does not add up. The numbers must match those in the constructor.
    GridTitle_->setGeometry(twRect(480, 60, 8895, 600).adjusted(0, 0, dw, 0));
    for (QWidget* caption : {PPicture_, SPicture_})
        caption->setGeometry(twRect(480, 720, 600, 4935).adjusted(0, 0, 0, dh));
    FlexGrid_->setGeometry(twRect(1200, 720, 8175, 4935).adjusted(0, 0, dw, dh));
    for (const auto& [name, left, wide] : {std::tuple{"Frame2", 480, 3600}, std::tuple{"Frame3", 4200, 2400},
                                           std::tuple{"Frame1", 6720, 2655}})
        if (auto* frame = findChild<QGroupBox*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            frame->setGeometry(twRect(left, 5880, wide, 1200).translated(dw / 2, dh));
}

void frmTables::closeEvent(QCloseEvent* event) {
    // Uses the same key that the constructor gave to makeSizableWindow, so both refer to one
    // stored size.
    WindowKit::saveSize(this, kSizeKey);
    Navigator::windowClosed(this);
    event->accept();
}
