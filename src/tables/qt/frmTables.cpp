#include "tables/qt/frmTables.h"

#include "conversion/qt/frmSialoAll.h"
#include "conversion/qt/frmSialoOne.h"
#include "conversion/qt/frmToothView.h"
#include "conversion/qt/frmVolume.h"
#include "help/qt/HelpRule.h"
#include "kit/AppState.h"
#include "kit/ReadableColour.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/Pictures.h"
#include "kit/qt/WindowKit.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "reports/ReportCommands.h"
#include "tables/qt/ScoreGridDelegate.h"
#include "tables/qt/frmWait.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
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
#include <utility>

using namespace platform;
using WindowKit::tw;

namespace {

// The laid-out size of the window, in twips: the least it may be.
constexpr int kWidthTwips = 9900;
constexpr int kHeightTwips = 7440;
// Where its size is kept in the settings store.
const char* const kSizeKey = "Tables";

// The grid's row height and the width of its row labels, in twips.
constexpr int kRowTwips = 300;
constexpr int kRowLabelTwips = 960;

// The caption of the grid's rows, set vertically and read from bottom to top.
class VerticalCaption : public QWidget {
public:
    VerticalCaption(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
        setAccessibleName(text);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Navy on a white face of its own, whatever the desktop's theme.
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        QFont f = ControlKit::pointFont(14, true);
        p.setFont(f);
        p.setPen(QColor(0, 0, 128));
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
    const int s = 32;
    if (kind == Picture::Print)
        return QIcon(Pictures::PrinterPicture(s, Pictures::PrinterLook::Bold));
    QPixmap pm(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    switch (kind) {
    case Picture::Print: // drawn above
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
        f.setPixelSize(22);
        p.setFont(f);
        p.drawText(QRect(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    return QIcon(pm);
}

// The side of the Options buttons' pictures, in twips.
constexpr int kPictureTwips = 360;

// A button of the Options frame: its picture above its caption.
QToolButton* pictureButton(QWidget* parent, Picture picture) {
    auto* button = new QToolButton(parent);
    button->setIcon(drawnIcon(picture));
    button->setIconSize(QSize(tw(kPictureTwips), tw(kPictureTwips)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return button;
}

// The makers of the window's own controls, by their rows.
QWidget* makeCaption(QWidget*, const ControlKit::Control& row, QWidget* parent) {
    return new VerticalCaption(QString::fromUtf8(row.caption), parent);
}
template <Picture picture> QWidget* makePictureButton(QWidget*, const ControlKit::Control&, QWidget* parent) {
    return pictureButton(parent, picture);
}
QWidget* makeGrid(QWidget*, const ControlKit::Control&, QWidget* parent) {
    // While its cells open, a screen reader's press on a cell does what a
    // click does.
    return new AccessibleKit::PressableTable(parent);
}

using ControlKit::Face;
using ControlKit::Kind;

// Only the frames' titles are bold: the buttons in them have a plain font of
// their own, or they would take the frame's bold.
constexpr Face kFrameFace{8.25, true};
constexpr Face kPlain{0, false};

// The window's controls at its least size (twips): the title, the two row
// captions in the same place (one shown at a time) and the grid, then the
// three frames of buttons below them.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmTables", .title = "Quorvatex Professional - Data View", .width = kWidthTwips, .height = kHeightTwips, .frame = WindowKit::Frame::Sizable, .sizeKey = kSizeKey};
const ControlKit::Control kControls[] = {
    {.name = "GridTitle", .kind = Kind::Label, .at = {480, 60, 8895, 600}, .face = Face{18, false}, .align = Qt::AlignCenter},
    {.name = "PPicture", .kind = Kind::Own, .at = {480, 720, 600, 4935}, .caption = "Perio Site(s)", .make = makeCaption},
    {.name = "SPicture", .kind = Kind::Own, .at = {480, 720, 600, 4935}, .caption = "Sialo Site(s)", .make = makeCaption},
    {.name = "FlexGrid", .kind = Kind::Own, .at = {1200, 720, 8175, 4935}, .make = makeGrid},
    {.name = "Frame2", .kind = Kind::Frame, .at = {480, 5880, 3600, 1200}, .caption = "Available Tables", .face = kFrameFace},
    {.name = "CmdAverage", .kind = Kind::Button, .at = {180, 420, 1020, 495}, .caption = "Average", .in = "Frame2", .face = kPlain},
    {.name = "CmdActual", .kind = Kind::Button, .at = {1290, 420, 1020, 495}, .caption = "Actual", .in = "Frame2", .face = kPlain},
    {.name = "CmdSialo", .kind = Kind::Button, .at = {2400, 420, 1020, 495}, .caption = "Sialo", .in = "Frame2", .face = kPlain},
    {.name = "Frame3", .kind = Kind::Frame, .at = {4200, 5880, 2400, 1200}, .caption = "Conversions", .face = kFrameFace},
    {.name = "CmdPerio", .kind = Kind::Button, .at = {180, 420, 960, 495}, .caption = "Perio", .in = "Frame3", .face = kPlain},
    {.name = "CmdSialoConv", .kind = Kind::Button, .at = {1260, 420, 960, 495}, .caption = "Sialo", .in = "Frame3", .face = kPlain},
    {.name = "Frame1", .kind = Kind::Frame, .at = {6720, 5880, 2655, 1200}, .caption = "Options", .face = kFrameFace},
    {.name = "CmdPrint", .kind = Kind::Own, .at = {120, 270, 765, 855}, .caption = "Print", .in = "Frame1", .face = kPlain, .make = makePictureButton<Picture::Print>},
    {.name = "CmdDone", .kind = Kind::Own, .at = {945, 270, 765, 855}, .caption = "Done", .tip = "Click When Done", .in = "Frame1", .face = kPlain, .make = makePictureButton<Picture::Done>},
    {.name = "CmdHelp", .kind = Kind::Own, .at = {1770, 270, 765, 855}, .caption = "Help", .in = "Frame1", .face = kPlain, .make = makePictureButton<Picture::Help>},
};
// clang-format on

// The frames of buttons: they move as the window grows, the other controls
// grow with it.
constexpr const char* kFrames[] = {"Frame2", "Frame3", "Frame1"};

} // namespace

frmTables::frmTables() {
    Navigator::setKind(this, Navigator::Kind::Tables);
    WindowKit::makeWindow(this, kWindow);
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    setPalette(pal);
    setAutoFillBackground(true);

    form_ = ControlKit::Form(this, kControls);
    setUpGrid(form_.get<AccessibleKit::PressableTable>(QStringLiteral("FlexGrid")));
    GridTitle_ = form_.get<QLabel>(QStringLiteral("GridTitle"));
    PPicture_ = form_.get(QStringLiteral("PPicture"));
    SPicture_ = form_.get(QStringLiteral("SPicture"));
    wireButtons();

    // Load: the main window goes out of the way, no table yet.
    WindowKit::centre(this, Navigator::mainWindow());
    Navigator::hideMain();
    CmdPrint_->setEnabled(false);
    PPicture_->hide();
    SPicture_->hide();
}

void frmTables::setUpGrid(AccessibleKit::PressableTable* grid) {
    model_ = new ScoreGridModel(this);
    // A fixed-pitch face lines up the padded tooth labels ("QI   1" under
    // "QIII 1") and the scores stored with their trailing blanks.
    QFont cells = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    cells.setPointSizeF(font().pointSizeF());
    model_->setFont(cells);
    model_->setSectionSizes(QSize(tw(ScoreGrid::DataColumnTwips), tw(ScoreGrid::HeaderRowTwips)),
                            QSize(tw(kRowLabelTwips), tw(kRowTwips)));
    FlexGrid_ = grid;
    FlexGrid_->setModel(model_);
    FlexGrid_->setAccessibleName(QStringLiteral("Score table"));
    // The data cells' texts are laid out once and drawn from what is kept.
    FlexGrid_->setItemDelegate(new ScoreGridDelegate(FlexGrid_));
    FlexGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexGrid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FlexGrid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    FlexGrid_->setWordWrap(true);
    FlexGrid_->setCornerButtonEnabled(false);
    // Tab leaves the grid for the next control; the arrow keys move between
    // cells.
    FlexGrid_->setTabKeyNavigation(false);
    QHeaderView* top = FlexGrid_->horizontalHeader();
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
    FlexGrid_->installEventFilter(this);
    colourSelection();
    connect(FlexGrid_, &QTableView::clicked, this, &frmTables::FlexGrid_Click);
    connect(FlexGrid_, &QWidget::customContextMenuRequested, this, &frmTables::gridMenu);
}

// Selected cells keep the theme's text colour on the theme's highlight, made
// as dark or light as that text needs.
void frmTables::colourSelection() {
    const QPalette theme = QApplication::palette(FlexGrid_);
    QPalette own = FlexGrid_->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        own.setColor(group, QPalette::Highlight,
                     ReadableOn(theme.color(group, QPalette::Highlight),
                                {theme.color(group, QPalette::HighlightedText)}));
    FlexGrid_->setPalette(own);
}

void frmTables::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange && FlexGrid_)
        colourSelection();
}

void frmTables::wireButtons() {
    const std::pair<const char*, void (frmTables::*)()> handlers[] = {
        {"CmdAverage", &frmTables::CmdAverage_Click},     {"CmdActual", &frmTables::CmdActual_Click},
        {"CmdSialo", &frmTables::CmdSialo_Click},         {"CmdPerio", &frmTables::CmdPerio_Click},
        {"CmdSialoConv", &frmTables::CmdSialoConv_Click}, {"CmdPrint", &frmTables::CmdPrint_Click},
        {"CmdDone", &frmTables::CmdDone_Click},           {"CmdHelp", &frmTables::CmdHelp_Click},
    };
    for (const auto& [name, handler] : handlers)
        connect(form_.get<QAbstractButton>(QLatin1String(name)), &QAbstractButton::clicked, this, handler);
    CmdPrint_ = form_.get<QAbstractButton>(QStringLiteral("CmdPrint"));
    WindowKit::declareKeys(this, {.defaultButton = CmdPrint_,
                                  .cancelButton = form_.get<QAbstractButton>(QStringLiteral("CmdDone"))});
}

void frmTables::fill(ScoreTable table) {
    CellOkay_ = false;
    FlexGrid_->setCellsOpen(false);
    ReportType_ = ReportTypeText(table);
    PerioFlag_ = table != ScoreTable::Sialo;
    PPicture_->setVisible(PerioFlag_);
    SPicture_->setVisible(!PerioFlag_);
    GridTitle_->setText(QStringLiteral("Visit(s)"));

    // The wait box is the window's own, kept for its life and shown over
    // its middle.
    if (!wait_)
        wait_ = new frmWait(this);
    wait_->showOver();
    wait_->ShowMessage(WaitMessage(table));
    FlexGrid_->clearSelection();
    model_->setGrid(BuildScoreGrid(State(), table));
    wait_->hide();

    CmdPrint_->setEnabled(true);
    CellOkay_ = table != ScoreTable::Actual;
    FlexGrid_->setCellsOpen(CellOkay_);
    // Enter on a cell opens it as a click does, where cells open; on the
    // table of actual scores Enter stays Print.
    WindowKit::takesEnter(FlexGrid_, CellOkay_);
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
    const QModelIndex current = FlexGrid_->currentIndex();
    if (!current.isValid())
        return;
    // The model leaves out the fixed row and column: its cell (0, 0) is the
    // grid's row 1, column 1.
    const int row = current.row() + 1;
    const int col = current.column() + 1;
    const AppState& s = State();
    if (PerioFlag_) {
        if (!s.Calibration.PerioCalibrated) {
            No_Calibrate(QStringLiteral("Perio"));
            return;
        }
        auto* view = Navigator::open<frmToothView>(this);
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
    reports::RunScoreReport(ReportType());
}

void frmTables::CmdDone_Click() {
    close();
}

void frmTables::CmdHelp_Click() {
    OpenHelp(QStringLiteral("030.htm"));
}

void frmTables::No_Calibrate(const QString& Message) {
    ui().ask({QStringLiteral("Sorry, Cannot Display Conversion Table\rQuorvatex Must Be Calibrated!"),
              QStringLiteral("Quorvatex Professional ") + Message, Icon::Exclamation, Buttons::Ok,
              Answer::Ok});
}

void frmTables::CopySelection() {
    QList<QPoint> cells;
    for (const QModelIndex& i : FlexGrid_->selectionModel()->selectedIndexes())
        cells.append(QPoint(i.row() + 1, i.column() + 1));
    const QString text = GridCopyText(model_->grid(), cells);
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void frmTables::gridMenu(const QPoint& pos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("GridMenu"));
    QAction* copy = menu.addAction(QStringLiteral("&Copy"), this, &frmTables::CopySelection);
    copy->setObjectName(QStringLiteral("mnuCopy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(FlexGrid_->selectionModel()->hasSelection());
    QAction* all = menu.addAction(QStringLiteral("Select &All"), FlexGrid_, &QTableView::selectAll);
    all->setObjectName(QStringLiteral("mnuSelectAll"));
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(model_->rowCount() > 0);
    menu.exec(FlexGrid_->viewport()->mapToGlobal(pos));
}

bool frmTables::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FlexGrid_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                           !(key->modifiers() & ~Qt::KeypadModifier);
        if (enter && CellOkay_ && event->type() == QEvent::KeyPress) {
            event->accept();
            FlexGrid_Click();
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                CopySelection();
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
    const int dh = std::max(0, height() - tw(kHeightTwips));
    GridTitle_->setGeometry(form_.rect(GridTitle_->objectName()).adjusted(0, 0, dw, 0));
    for (QWidget* caption : {PPicture_, SPicture_})
        caption->setGeometry(form_.rect(caption->objectName()).adjusted(0, 0, 0, dh));
    FlexGrid_->setGeometry(form_.rect(FlexGrid_->objectName()).adjusted(0, 0, dw, dh));
    for (const char* name : kFrames) {
        const QString frame = QLatin1String(name);
        form_.get(frame)->setGeometry(form_.rect(frame).translated(dw / 2, dh));
    }
}

void frmTables::closeEvent(QCloseEvent* event) {
    WindowKit::saveSize(this, QString::fromLatin1(kSizeKey));
    Navigator::windowClosed(this);
    event->accept();
}
