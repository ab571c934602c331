/*
 * Builds a window's controls from a table of rows and draws the shapes and code boxes of such a
 * layout. Form walks the table once, makes and dresses each control and records it under its row's
 * name, by which later rows find their parent. Rows of kind Own are filled by a maker, or
 * afterwards through placeControl, which also restores the table's stacking order. PaintCodeBox
 * sets the property noReading, and CodeBox draws it as hatching.
 */
#include "kit/qt/ControlKit.h"

#include "kit/AppState.h"
#include "kit/qt/WindowKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

using WindowKit::tw;

namespace ControlKit {

void PaintCodeBox(QLabel* box, QChar code) {
    if (!box)
        return;
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, ColorForCode(State(), code, WindowKit::buttonFace()));
    box->setAutoFillBackground(true);
    box->setPalette(pal);
    // No reading ("0", blank or anything but "1".."5") is hatched, so that it
    // never looks like a site selected without a score yet (white).
    box->setProperty("noReading", !(code >= u'1' && code <= u'5'));
    // Setting a dynamic property repaints nothing, so a change in the hatching alone needs this.
    box->update();
}

QFont pointFont(double points, bool bold) {
    QFont f = QApplication::font();
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QRect Twips::pixels() const {
    return WindowKit::twRect(left, top, width, height);
}

namespace {

QWidget* makeControl(const Control& c, QWidget* parent) {
    const QString caption = QString::fromUtf8(c.caption);
    switch (c.kind) {
    case Kind::Label:
        return new QLabel(caption, parent);
    case Kind::Button:
        return new QPushButton(caption, parent);
    case Kind::Check:
        return new QCheckBox(caption, parent);
    case Kind::Edit:
        return new QLineEdit(caption, parent);
    case Kind::Frame:
        return new QGroupBox(caption, parent);
    case Kind::Panel: {
        auto* panel = new QFrame(parent);
        panel->setFrameShape(QFrame::StyledPanel);
        return panel;
    }
    case Kind::Oval:
        return new OvalShape(parent);
    case Kind::Line:
        return new LineShape(parent);
    case Kind::Box:
        return new CodeBox(caption, parent);
    case Kind::Cell: {
        auto* cell = new QLabel(caption, parent);
        cell->setFrameShape(QFrame::Box);
        return cell;
    }
    case Kind::Own:
        break;
    }
    return nullptr;
}

QFont faceFont(const Face& face, const QFont& current) {
    // A size above zero is used as given, ApplicationSize takes the program's font size, and any
    // other value keeps the size of current: a row of 12 points gives 12 whatever the control had.
    const double points = face.points > 0                 ? face.points
                          : face.points == ApplicationSize ? QApplication::font().pointSizeF()
                                                           : current.pointSizeF();
    QFont f = pointFont(points, face.bold);
    if (*face.family) {
        // A family of its own starts from a font of that family alone.
        f = QFont(QString::fromUtf8(face.family));
        f.setPointSizeF(points);
        f.setBold(face.bold);
    }
    if (face.italic)
        f.setItalic(true);
    return f;
}

// Gives w what its row says beyond its kind and caption.
void dress(QWidget* w, const Control& c) {
    w->setObjectName(QString::fromLatin1(c.name));
    if (*c.tip)
        w->setToolTip(QString::fromUtf8(c.tip));
    // A button that shows only a picture is read by what its tip says.
    if (*c.tip && !*c.caption && qobject_cast<QAbstractButton*>(w))
        w->setAccessibleName(QString::fromUtf8(c.tip));
    if (c.face)
        w->setFont(faceFont(*c.face, w->font()));
    if (c.align) {
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setAlignment(c.align);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setAlignment(c.align);
    }
    w->setGeometry(c.at.pixels());
}

} // namespace

Form::Form(QWidget* window, std::span<const Control> table) : Form(window, table, OwnMaker()) {}

// A row of kind Own that is missing from own gives null and stays empty. The lambda may hold own
// by reference because it is called only while the delegated constructor runs.
Form::Form(QWidget* window, std::span<const Control> table, const QHash<QString, QWidget*>& own)
    : Form(window, table, [&own](const Control& c, QWidget*) { return own.value(QString::fromLatin1(c.name)); }) {
    for ([[maybe_unused]] const QString& name : own.keys())
        Q_ASSERT_X(controls_.value(name) == own.value(name), qPrintable(name),
                   "a control made for a row the layout does not have");
}

Form::Form(QWidget* window, std::span<const Control> table, const OwnMaker& makeOwn)
    : window_(window), table_(table) {
    // Rows are made in table order, so a container must come before the rows that name it in c.in;
    // among siblings the later row lies on top.
    for (const Control& c : table_) {
        if (c.kind == Kind::Own && !c.make && !makeOwn)
            continue;
        QWidget* parent = *c.in ? controls_.value(QString::fromLatin1(c.in)) : window_;
        Q_ASSERT_X(parent, c.name, "a layout row stands in a control made before it");
        if (c.kind == Kind::Own) {
            // A maker in the row itself goes before makeOwn; a null from either leaves the row
            // without a control.
            if (QWidget* own = c.make ? c.make(window_, c, parent) : makeOwn(c, parent))
                placeControl(own, QString::fromLatin1(c.name));
            continue;
        }
        QWidget* w = makeControl(c, parent);
        dress(w, c);
        controls_.insert(QString::fromLatin1(c.name), w);
    }
}

const Control* Form::row(const QString& name) const {
    for (const Control& c : table_)
        if (name == QLatin1String(c.name))
            return &c;
    Q_ASSERT_X(false, qPrintable(name), "no such row in the window's layout");
    return nullptr;
}

void Form::placeControl(QWidget* w, const QString& name) {
    const Control* c = row(name);
    if (!c)
        return;
    QWidget* parent = *c->in ? controls_.value(QString::fromLatin1(c->in)) : window_;
    if (w->parentWidget() != parent)
        w->setParent(parent);
    if (*c->caption) {
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(QString::fromUtf8(c->caption));
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(QString::fromUtf8(c->caption));
    }
    dress(w, *c);
    controls_.insert(name, w);
    keepRowOrder(w, *c);
}

// Puts w just below the control of the nearest later row that shares its parent. With rows A, B
// and C under one parent and B placed last, B goes under C and stays above A. Without such a
// control w keeps its place. c must be an element of table_ itself, not a copy, as the walk starts
// at the address after it.
void Form::keepRowOrder(QWidget* w, const Control& c) const {
    const Control* const end = table_.data() + table_.size();
    for (const Control* later = &c + 1; later != end; ++later) {
        QWidget* next = controls_.value(QString::fromLatin1(later->name));
        if (next && next != w && next->parentWidget() == w->parentWidget()) {
            w->stackUnder(next);
            return;
        }
    }
}

QRect Form::rect(const QString& name) const {
    const Control* c = row(name);
    return c ? c->at.pixels() : QRect();
}

QFont familyFont(const Face& face) {
    return faceFont(face, QApplication::font());
}

} // namespace ControlKit

CodeBox::CodeBox(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setFrameShape(QFrame::Box);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    // StrongFocus includes TabFocus, by which AccessibleKit's label interface takes the box for a
    // button rather than plain text.
    setFocusPolicy(Qt::StrongFocus);
    WindowKit::takesEnter(this);
    // A blank is outside 1 to 5, so a new box starts hatched.
    ControlKit::PaintCodeBox(this, QChar(u' '));
}

void CodeBox::keyPressEvent(QKeyEvent* event) {
    // Enter on the number pad carries KeypadModifier, so that one is let through; with Shift, Ctrl
    // or Alt held the key is left to QLabel.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QLabel::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT clicked();
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        Q_EMIT step(1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        Q_EMIT step(-1);
        break;
    default:
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CodeBox::paintEvent(QPaintEvent* event) {
    if (property("noReading").toBool()) {
        // The hatch comes first so that caption and frame lie on top. Its painter ends with this
        // block, since a widget takes one painter at a time and QLabel opens its own.
        QPainter hatch(this);
        hatch.fillRect(rect(), QBrush(QColor(150, 150, 150), Qt::BDiagPattern));
    }
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The focus: a dashed outline just inside the border, in the text colour.
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // In a box 20 pixels wide this gives a width of 15 from x = 2; the one-pixel pen covers
    // columns 2 to 17 and leaves two free on each side.
    p.drawRect(rect().adjusted(2, 2, -3, -3));
}

void CodeBox::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

LineShape::LineShape(QWidget* parent, const QPen& pen) : QWidget(parent), pen_(pen) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(pen_);
    // The longer side gives the direction: 2 by 40 pixels draws a vertical line at x = 1, and a
    // square gets a horizontal one.
    if (height() > width())
        p.drawLine(width() / 2, 0, width() / 2, height());
    else
        p.drawLine(0, height() / 2, width(), height() / 2);
}

OvalShape::OvalShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OvalShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    // The one-pixel pen straddles its path, so half a pixel comes off each side: at 20 pixels wide
    // the path runs from 0.5 to 19.5 and the stroke stays within 0 to 20.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
