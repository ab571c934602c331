/*
 * Runs a small frameless keypad window that converts a typed score to a volume and a thickness.
 * The text of ALU is the only store of the score: digit and delete keys pass it through
 * QuickConverter and write the answer back, and Calc converts it for the paper type in LType_ and
 * fills the two result labels. Keyboard input arrives through an event filter on CmdMode and ends
 * in the same handlers as the mouse clicks. That works only while CmdMode has the focus, so the
 * handlers of the other keypad buttons hand it back when they finish.
 */
#include "calibration/frmCalculator.h"

#include "app/AppState.h"
#include "app/qt/AccessibleKit.h"
#include "app/qt/Navigator.h"
#include "app/qt/WindowKit.h"
#include "calibration/QuickConverter.h"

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
using WindowKit::twRect;


namespace {
const QColor kBackground(0xE0, 0xE0, 0xE0);
const QColor kResult(0x80, 0xFF, 0x80);
const QColor kBlue(0xC0, 0xC0, 0xFF);
const QColor kRed(0xFF, 0xC0, 0xC0);

// Setting a role without naming a colour group changes it for the active, inactive and disabled
// states alike.
void paint(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
}
} // namespace

frmCalculator::frmCalculator() {
    setObjectName(QStringLiteral("frmCalculator"));
    setWindowTitle(QStringLiteral("PerioCal - Quorvatex Score Quick Converter"));
    AccessibleKit::install();
    // Without a frame there is no title bar, so the window is closed with CmdOK and moved by the
    // mouse handlers at the end.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(tw(2430), tw(4050));
    WindowKit::useClassicColours(this);
    paint(this, QPalette::Window, kBackground);

    LblTitle = new QLabel(QStringLiteral("RezudEdev"), this);
    LblTitle->setObjectName(QStringLiteral("LblTitle"));
    QFont title(QStringLiteral("Times New Roman"));
    title.setPointSize(18);
    title.setBold(true);
    title.setItalic(true);
    LblTitle->setFont(title);
    LblTitle->setAlignment(Qt::AlignCenter);
    LblTitle->setGeometry(twRect(60, 60, 2310, 510));

    // Builds one result line, a unit label and its value box, and returns both so that std::tie
    // can store them in the members.
    auto resultRow = [this](const char* unitName, const char* unit, const char* resultName, int top) {
        auto* label = new QLabel(QString::fromLatin1(unit), this);
        label->setObjectName(QString::fromLatin1(unitName));
        label->setGeometry(twRect(150, top, 420, 315));
        auto* result = new QLabel(this);
        result->setObjectName(QString::fromLatin1(resultName));
        result->setGeometry(twRect(600, top, 1680, 315));
        result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        result->setFrameShape(QFrame::Box);
        // A plain label does not paint its background, so without this the Window colour set next
        // would not show.
        result->setAutoFillBackground(true);
        paint(result, QPalette::Window, kResult);
        return std::pair{label, result};
    };
    std::tie(Lblul, ALUul) = resultRow("Lblul", "ul", "ALUul", 630);
    std::tie(Lblum, ALUum) = resultRow("Lblum", "um", "ALUum", 1005);

    LblMode = new QLabel(QStringLiteral("Perio"), this);
    LblMode->setObjectName(QStringLiteral("LblMode"));
    QFont bold = LblMode->font();
    bold.setBold(true);
    LblMode->setFont(bold);
    LblMode->setAlignment(Qt::AlignCenter);
    LblMode->setGeometry(twRect(150, 1380, 2130, 285));

    ALU = new QLineEdit(QStringLiteral("0"), this);
    ALU->setObjectName(QStringLiteral("ALU"));
    ALU->setAlignment(Qt::AlignRight);
    ALU->setEnabled(false);
    // The score display takes no typing, but it is read: black on white.
    paint(ALU, QPalette::Text, Qt::black);
    {
        // A disabled line edit draws with the Disabled colour group, so black on white has to be
        // set in that group to be seen.
        QPalette pal = ALU->palette();
        pal.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
        pal.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
        ALU->setPalette(pal);
    }
    ALU->setGeometry(twRect(150, 1710, 2130, 360));

    // The keypad: four columns of 510 twips from the left margin.
    auto key = [this](const QString& name, const QString& caption, int column, int row, int columns = 1) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Keys repeat every 540 twips and leave a gap of 30, so a key over two columns is 2 * 540
        // - 30 = 1050 wide and ends flush with the column it covers.
        b->setGeometry(twRect(150 + column * 540, 2175 + row * 450, columns * 540 - 30, 420));
        b->setAutoDefault(false);
        return b;
    };
    // Column and row of each digit, indexed by the digit itself: 7 is at {0, 0}, the top left, and
    // 3 at {2, 2}, which gives x = 150 + 2 * 540 = 1230 and y = 2175 + 2 * 450 = 3075.
    const int digitPlace[10][2] = {{0, 3}, {0, 2}, {1, 2}, {2, 2}, {0, 1},
                                   {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}};
    for (int d = 0; d <= 9; ++d) {
        QPushButton* b =
            key(QStringLiteral("CmdNum_%1").arg(d), QString(QChar(QLatin1Char('0').unicode() + d)),
                digitPlace[d][0], digitPlace[d][1]);
        CmdNum[std::size_t(d)] = b;
        connect(b, &QPushButton::clicked, this, [this, d] { CmdNum_Click(d); });
    }
    CmdAC = key(QStringLiteral("CmdAC"), QStringLiteral("AC"), 3, 0);
    CmdClear = key(QStringLiteral("CmdClear"), QStringLiteral("C"), 3, 1);
    CmdMode = key(QStringLiteral("CmdMode"), QStringLiteral("Mode"), 3, 2);
    CmdCalc = key(QStringLiteral("CmdCalc"), QStringLiteral("Calc"), 1, 3, 2);
    CmdOK = key(QStringLiteral("CmdOK"), QString(), 3, 3);
    paint(CmdAC, QPalette::Button, kRed);
    paint(CmdClear, QPalette::Button, kRed);
    paint(CmdMode, QPalette::Button, kBlue);
    paint(CmdCalc, QPalette::Button, kBlue);
    CmdOK->setToolTip(QStringLiteral("Close"));
    // The file name is appended directly, so HelpDir has to end with a separator. If the picture
    // does not exist, the style's own close icon is used.
    const QString exitPicture = State().HelpDir + QStringLiteral("exit.bmp");
    CmdOK->setIcon(QFile::exists(exitPicture) ? QIcon(QPixmap(exitPicture))
                                              : style()->standardIcon(QStyle::SP_DialogCloseButton));
    CmdOK->setIconSize(QSize(tw(240), tw(240)));
    connect(CmdAC, &QPushButton::clicked, this, &frmCalculator::CmdAC_Click);
    connect(CmdClear, &QPushButton::clicked, this, &frmCalculator::CmdClear_Click);
    connect(CmdMode, &QPushButton::clicked, this, &frmCalculator::CmdMode_Click);
    connect(CmdCalc, &QPushButton::clicked, this, &frmCalculator::CmdCalc_Click);
    connect(CmdOK, &QPushButton::clicked, this, &frmCalculator::CmdOK_Click);
    // The other buttons are left out of the Tab order and take the focus only when clicked, after
    // which their handlers return it to CmdMode.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b != CmdMode)
            b->setFocusPolicy(Qt::ClickFocus);
    CmdMode->installEventFilter(this);
    // CmdMode keeps the focus for the keypad; Enter there is Calc.
    WindowKit::takesEnter(CmdMode);
    WindowKit::declareKeys(this, {.defaultButton = CmdCalc, .cancelButton = CmdOK, .firstFocus = CmdMode});
}

void frmCalculator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Navigator::centreOnMain(this);
}

// Qt sends this event when the window gains and when it loses activation; only the gain should put
// the focus back on the keypad.
void frmCalculator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmCalculator::Form_Activate() {
    CmdMode->setFocus(Qt::OtherFocusReason);
}

void frmCalculator::clearResults() {
    ALUul->clear();
    ALUum->clear();
}

void frmCalculator::CmdNum_Click(int digit) {
    ALU->setText(QuickConverter::TypeDigit(ALU->text(), digit));
    CmdMode->setFocus(Qt::OtherFocusReason);
}

// The question about the results must be asked before the display is shortened. With 12 the
// results stay; asked afterwards it would see 1, a single character, and clear them.
void frmCalculator::CmdAC_Click() {
    if (QuickConverter::DeleteClearsResults(ALU->text()))
        clearResults();
    ALU->setText(QuickConverter::DeleteLast(ALU->text()));
    CmdMode->setFocus(Qt::OtherFocusReason);
}

void frmCalculator::CmdClear_Click() {
    ALU->setText(QStringLiteral("0"));
    clearResults();
    CmdMode->setFocus(Qt::OtherFocusReason);
}

// The type is switched first and the caption then follows from the new value, so the two cannot
// drift apart.
void frmCalculator::CmdMode_Click() {
    LType_ = LType_ == Paper::Perio ? Paper::Sialo : Paper::Perio;
    LblMode->setText(LType_ == Paper::Perio ? QStringLiteral("Perio") : QStringLiteral("Sialo"));
}

// Takes a character code and calls the button handlers, so keyboard and mouse behave alike. A
// digit code becomes its value by subtracting '0': 55 gives 7.
void frmCalculator::CmdMode_KeyPress(int keyAscii) {
    switch (QuickConverter::ActionForKey(keyAscii)) {
    case QuickConverter::KeyAction::Clear:
        CmdClear_Click();
        break;
    case QuickConverter::KeyAction::DeleteLast:
        CmdAC_Click();
        break;
    case QuickConverter::KeyAction::Digit:
        CmdNum_Click(keyAscii - '0');
        break;
    case QuickConverter::KeyAction::None:
        break;
    }
}

// Sees the keys before CmdMode does. Enter counts as Calc only without modifiers, apart from the
// flag that marks the numeric keypad. Keys without an action go on to the button, so the space bar
// still presses Mode.
bool frmCalculator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CmdMode && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & ~Qt::KeypadModifier)) {
            CmdCalc->click();
            return true;
        }
        // Ctrl+C is given its code 3 explicitly and does not depend on the text of the event. Keys
        // that yield no text, such as Shift, stay at 0 and do nothing.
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

void frmCalculator::CmdCalc_Click() {
    const QuickConverter::ResultTexts r = QuickConverter::Convert(State(), ALU->text(), LType_);
    ALUul->setText(r.volume);
    ALUum->setText(r.thickness);
    CmdMode->setFocus(Qt::OtherFocusReason);
}

void frmCalculator::CmdOK_Click() {
    close();
}

// Remembers where inside the window the press landed. Pressed at (340, 260) with the window at
// (300, 200), the offset is (40, 60); a pointer moved to (400, 300) then puts the window at (360,
// 240).
void frmCalculator::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void frmCalculator::mouseMoveEvent(QMouseEvent* event) {
    // Moves only when a press has set an offset and the left button is still down.
    if (dragOffset_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *dragOffset_);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void frmCalculator::mouseReleaseEvent(QMouseEvent* event) {
    dragOffset_.reset();
    QWidget::mouseReleaseEvent(event);
}
