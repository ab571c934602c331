/*
 * Works a small keypad window that turns one score into a volume and a thickness. The text of ALU
 * is the only store of the number: the key handlers hand it to QuickConverter and write back what
 * they get, and Calc converts it for the paper type in LType_. Keyboard input arrives through an
 * event filter on CmdMode, which calls the same handlers as the mouse does, so these handlers give
 * the focus back to CmdMode. The constructor must create the controls, look them up, and then
 * colour and connect them, in that order.
 */
#include "calibration/qt/frmCalculator.h"

#include "calibration/QuickConverter.h"
#include "kit/AppState.h"
#include "kit/qt/AccessibleKit.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowKit.h"

#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

using WindowKit::tw;

namespace {
// In twips, turned into pixels by tw(). The last keypad column ends at 1770 + 510 = 2280, which
// leaves the same margin of 150 on the right as on the left.
constexpr int kWidth = 2430;
constexpr int kHeight = 4050;
// The side of the close button's picture (twips).
constexpr int kExitPicture = 240;

const QColor kBackground(0xE0, 0xE0, 0xE0);
const QColor kResult(0x80, 0xFF, 0x80);
const QColor kBlue(0xC0, 0xC0, 0xFF);
const QColor kRed(0xFF, 0xC0, 0xC0);

using ControlKit::Face;
using ControlKit::Kind;

constexpr Face kTitle{18, true, "Times New Roman", true};

// The window's controls (twips). The keypad has four columns 540 twips apart
// from the left margin and four rows 450 twips apart; Calc spans two columns.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmCalculator", .title = "PerioCal - Quorvatex Score Quick Converter", .width = kWidth, .height = kHeight, .frame = WindowKit::Frame::Own};
// The names are the keys by which takeControls finds the controls, so a rename has to be made in
// both places. Calc is two keys and the gap between them wide: 510 + 30 + 510 = 1050. CmdOK has no
// caption because paintControls gives it a picture.
const ControlKit::Control kControls[] = {
    {.name = "LblTitle", .kind = Kind::Label, .at = {60, 60, 2310, 510}, .caption = "RezudEdev", .face = kTitle, .align = Qt::AlignCenter},
    {.name = "Lblul", .kind = Kind::Label, .at = {150, 630, 420, 315}, .caption = "ul"},
    {.name = "ALUul", .kind = Kind::Label, .at = {600, 630, 1680, 315}, .align = Qt::AlignRight | Qt::AlignVCenter},
    {.name = "Lblum", .kind = Kind::Label, .at = {150, 1005, 420, 315}, .caption = "um"},
    {.name = "ALUum", .kind = Kind::Label, .at = {600, 1005, 1680, 315}, .align = Qt::AlignRight | Qt::AlignVCenter},
    {.name = "LblMode", .kind = Kind::Label, .at = {150, 1380, 2130, 285}, .caption = "Perio", .face = Face{0, true}, .align = Qt::AlignCenter},
    {.name = "ALU", .kind = Kind::Edit, .at = {150, 1710, 2130, 360}, .caption = "0", .align = Qt::AlignRight},
    {.name = "CmdNum_0", .kind = Kind::Button, .at = {150, 3525, 510, 420}, .caption = "0"},
    {.name = "CmdNum_1", .kind = Kind::Button, .at = {150, 3075, 510, 420}, .caption = "1"},
    {.name = "CmdNum_2", .kind = Kind::Button, .at = {690, 3075, 510, 420}, .caption = "2"},
    {.name = "CmdNum_3", .kind = Kind::Button, .at = {1230, 3075, 510, 420}, .caption = "3"},
    {.name = "CmdNum_4", .kind = Kind::Button, .at = {150, 2625, 510, 420}, .caption = "4"},
    {.name = "CmdNum_5", .kind = Kind::Button, .at = {690, 2625, 510, 420}, .caption = "5"},
    {.name = "CmdNum_6", .kind = Kind::Button, .at = {1230, 2625, 510, 420}, .caption = "6"},
    {.name = "CmdNum_7", .kind = Kind::Button, .at = {150, 2175, 510, 420}, .caption = "7"},
    {.name = "CmdNum_8", .kind = Kind::Button, .at = {690, 2175, 510, 420}, .caption = "8"},
    {.name = "CmdNum_9", .kind = Kind::Button, .at = {1230, 2175, 510, 420}, .caption = "9"},
    {.name = "CmdAC", .kind = Kind::Button, .at = {1770, 2175, 510, 420}, .caption = "AC"},
    {.name = "CmdClear", .kind = Kind::Button, .at = {1770, 2625, 510, 420}, .caption = "C"},
    {.name = "CmdMode", .kind = Kind::Button, .at = {1770, 3075, 510, 420}, .caption = "Mode"},
    {.name = "CmdCalc", .kind = Kind::Button, .at = {690, 3525, 1050, 420}, .caption = "Calc"},
    {.name = "CmdOK", .kind = Kind::Button, .at = {1770, 3525, 510, 420}, .tip = "Close"},
};
// clang-format on

void paint(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    // Changes a copy of the widget's palette, so its other roles keep their colours. Without a
    // colour group, setColor sets the role for the active, inactive and disabled states alike.
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
}
} // namespace

frmCalculator::frmCalculator() {
    // Comes before setWindowFlags, which replaces the window's flags as a whole rather than adding
    // to them.
    WindowKit::makeWindow(this, kWindow);
    AccessibleKit::install();
    // A frameless tool window, without a title bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(tw(kWindow.width), tw(kWindow.height));
    WindowKit::useClassicColours(this);
    paint(this, QPalette::Window, kBackground);

    const ControlKit::Form form(this, kControls);
    // Fills the member pointers that the next two calls use.
    takeControls(form);
    paintControls();
    wireKeypad();
}

// Looks up each control by its name in kControls. CmdNum_0 to CmdNum_9 go to the index equal to
// their digit, which wireKeypad counts on.
void frmCalculator::takeControls(const ControlKit::Form& form) {
    LblTitle = form.get<QLabel>(QStringLiteral("LblTitle"));
    Lblul = form.get<QLabel>(QStringLiteral("Lblul"));
    ALUul = form.get<QLabel>(QStringLiteral("ALUul"));
    Lblum = form.get<QLabel>(QStringLiteral("Lblum"));
    ALUum = form.get<QLabel>(QStringLiteral("ALUum"));
    LblMode = form.get<QLabel>(QStringLiteral("LblMode"));
    ALU = form.get<QLineEdit>(QStringLiteral("ALU"));
    // The display the score is typed into.
    ALU->setAccessibleName(QStringLiteral("Score"));
    for (int d = 0; d <= 9; ++d)
        CmdNum[std::size_t(d)] = form.get<QPushButton>(QStringLiteral("CmdNum_%1").arg(d));
    CmdAC = form.get<QPushButton>(QStringLiteral("CmdAC"));
    CmdClear = form.get<QPushButton>(QStringLiteral("CmdClear"));
    CmdMode = form.get<QPushButton>(QStringLiteral("CmdMode"));
    CmdCalc = form.get<QPushButton>(QStringLiteral("CmdCalc"));
    CmdOK = form.get<QPushButton>(QStringLiteral("CmdOK"));
}

void frmCalculator::paintControls() {
    for (QLabel* result : {ALUul, ALUum}) {
        result->setFrameShape(QFrame::Box);
        // A label does not normally fill its own background, so the green would not show without
        // this.
        result->setAutoFillBackground(true);
        paint(result, QPalette::Window, kResult);
    }
    // Keeps the user from typing into the display directly. setText still works on a disabled box,
    // so the handlers can go on changing it.
    ALU->setEnabled(false);
    // The score display takes no typing, but it is read: black on white.
    paint(ALU, QPalette::Text, Qt::black);
    // A disabled box is drawn with the Disabled colours, which are usually greyed, so text and
    // background are set in that group by name.
    QPalette pal = ALU->palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    pal.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    ALU->setPalette(pal);
    paint(CmdAC, QPalette::Button, kRed);
    paint(CmdClear, QPalette::Button, kRed);
    paint(CmdMode, QPalette::Button, kBlue);
    paint(CmdCalc, QPalette::Button, kBlue);
    // The file name is added without a separator, so HelpDir has to end in one. If there is no
    // such picture, the style's standard close icon is used.
    const QString exitPicture = State().HelpDir + QStringLiteral("exit.bmp");
    CmdOK->setIcon(QFile::exists(exitPicture) ? QIcon(QPixmap(exitPicture))
                                              : style()->standardIcon(QStyle::SP_DialogCloseButton));
    CmdOK->setIconSize(QSize(tw(kExitPicture), tw(kExitPicture)));
}

void frmCalculator::wireKeypad() {
    // Each connection captures its own copy of d, so the key reports its digit and not the loop's
    // last value.
    for (int d = 0; d <= 9; ++d)
        connect(CmdNum[std::size_t(d)], &QPushButton::clicked, this, [this, d] { CmdNum_Click(d); });
    connect(CmdAC, &QPushButton::clicked, this, &frmCalculator::CmdAC_Click);
    connect(CmdClear, &QPushButton::clicked, this, &frmCalculator::CmdClear_Click);
    connect(CmdMode, &QPushButton::clicked, this, &frmCalculator::CmdMode_Click);
    connect(CmdCalc, &QPushButton::clicked, this, &frmCalculator::CmdCalc_Click);
    connect(CmdOK, &QPushButton::clicked, this, &frmCalculator::CmdOK_Click);
    // With ClickFocus these keys are left out of the Tab order, but a mouse click still moves the
    // focus to them. That is why the handlers for digits, AC, C and Calc end by focusing CmdMode.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        if (b != CmdMode)
            b->setFocusPolicy(Qt::ClickFocus);
    }
    // CmdMode is the one button watched, so keys typed while another control has the focus do not
    // reach the keypad by this way.
    CmdMode->installEventFilter(this);
    // CmdMode keeps the focus for the keypad; Enter there is Calc.
    WindowKit::takesEnter(CmdMode);
    WindowKit::declareKeys(this, {.defaultButton = CmdCalc, .cancelButton = CmdOK, .firstFocus = CmdMode});
}

// Runs at each showing, so a window dragged elsewhere and closed comes back in the centre.
void frmCalculator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Navigator::centreOnMain(this);
}

void frmCalculator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event is sent both when the window gains the activation and when it loses it; only the
    // gain should move the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

// Without the focus on CmdMode the event filter would see no keys, and the keyboard would not work
// the keypad.
void frmCalculator::Form_Activate() {
    CmdMode->setFocus(Qt::OtherFocusReason);
}

void frmCalculator::clearResults() {
    ALUul->clear();
    ALUum->clear();
}

// TypeDigit works out the new text from the old one and the digit, so the rules for what may be
// entered lie there and not here. Results already shown stay until they are cleared or Calc runs
// again.
void frmCalculator::CmdNum_Click(int digit) {
    ALU->setText(QuickConverter::TypeDigit(ALU->text(), digit));
    CmdMode->setFocus(Qt::OtherFocusReason);
}

// Despite its caption, AC takes off the last character; C is the key that resets everything. The
// question whether the results go too is asked about the text before the deletion, so it has to
// come first.
void frmCalculator::CmdAC_Click() {
    if (QuickConverter::DeleteClearsResults(ALU->text()))
        clearResults();
    ALU->setText(QuickConverter::DeleteLast(ALU->text()));
    CmdMode->setFocus(Qt::OtherFocusReason);
}

// Goes back to the "0" that kControls gives the display at the start. The paper type is left as it
// is.
void frmCalculator::CmdClear_Click() {
    ALU->setText(QStringLiteral("0"));
    clearResults();
    CmdMode->setFocus(Qt::OtherFocusReason);
}

// Just switches the type and its label; the new type counts from the next Calc. The label's first
// text in kControls must agree with the starting value of LType_, as nothing sets it before the
// first switch.
void frmCalculator::CmdMode_Click() {
    LType_ = LType_ == Paper::Perio ? Paper::Sialo : Paper::Perio;
    LblMode->setText(LType_ == Paper::Perio ? QStringLiteral("Perio") : QStringLiteral("Sialo"));
}

// Hands a character code to the handler of the matching button, so keyboard and mouse have the
// same effect.
void frmCalculator::CmdMode_KeyPress(int keyAscii) {
    switch (QuickConverter::ActionForKey(keyAscii)) {
    case QuickConverter::KeyAction::Clear:
        CmdClear_Click();
        break;
    case QuickConverter::KeyAction::DeleteLast:
        CmdAC_Click();
        break;
    case QuickConverter::KeyAction::Digit:
        // The codes of the digits follow one another, so the difference is the digit: '7' is 55
        // and '0' is 48, which gives 7.
        CmdNum_Click(keyAscii - '0');
        break;
    case QuickConverter::KeyAction::None:
        break;
    }
}

// Returning true keeps the key from CmdMode itself; keys without an action go on to the button as
// usual.
bool frmCalculator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CmdMode && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Enter is the one on the number pad and comes with KeypadModifier, so that modifier
        // is allowed. With Shift, Ctrl or Alt held the test fails and the key is treated like the
        // others below.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & ~Qt::KeypadModifier)) {
            CmdCalc->click();
            return true;
        }
        // Stays 0 for a key that gives no text, such as an arrow key. Ctrl+C is set to 3, its
        // control character, without relying on the text of the event; a plain "7" gives 55.
        int code = 0;
        if (key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier))
            code = 3;
        else if (!key->text().isEmpty())
            code = key->text().at(0).unicode();
        if (QuickConverter::ActionForKey(code) != QuickConverter::KeyAction::None) {
            CmdMode_KeyPress(code);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Both texts come from one conversion, so volume and thickness belong to the same score and paper
// type.
void frmCalculator::CmdCalc_Click() {
    const QuickConverter::ResultTexts r = QuickConverter::Convert(State(), ALU->text(), LType_);
    ALUul->setText(r.volume);
    ALUum->setText(r.thickness);
    CmdMode->setFocus(Qt::OtherFocusReason);
}

void frmCalculator::CmdOK_Click() {
    close();
}

void frmCalculator::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Remembers where the window was grabbed. A press at (500, 300) with the corner at (420,
        // 260) gives (80, 40); when the pointer reaches (530, 310), mouseMoveEvent moves the
        // corner to (450, 270).
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void frmCalculator::mouseMoveEvent(QMouseEvent* event) {
    // Moves the window only if the drag began with a left press that reached the window itself;
    // otherwise there is no offset to work with.
    if (dragOffset_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *dragOffset_);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void frmCalculator::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing any button ends the drag, even if the left one is still down; a new left press is
    // then needed to go on.
    dragOffset_.reset();
    QWidget::mouseReleaseEvent(event);
}
