#pragma once

#include <QChar>
#include <QHash>
#include <QLabel>
#include <QPen>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <span>


// Controls and helpers shared by the windows.
namespace ControlKit {

// Paints a tooth or site box with the colour of a colour code ("1".."5",
// anything else the button face).
void PaintCodeBox(QLabel* box, QChar code);

// A rectangle in twips (1/1440 inch), as a window's layout gives it.
struct Twips {
    int left = 0, top = 0, width = 0, height = 0;
    QRect pixels() const;
};

// What a row of a window's layout makes.
enum class Kind {
    Label,  // QLabel
    Button, // QPushButton
    Check,  // QCheckBox
    Edit,   // QLineEdit
    Frame,  // QGroupBox, its caption the title
    Panel,  // QFrame with a styled panel outline
    Oval,   // OvalShape
    Line,   // LineShape (black, dotted)
    Box,    // CodeBox
    Own,    // made by the window itself and placed by Form::place
    Cell,   // QLabel with a plain box border: a value cell, a framed picture
};

// A font of a layout row: the application's face at points (0 keeps the
// size the control would have), bold or not, italic or not; with a family,
// a font of that family instead of the application's face.
struct Face {
    double points = 0;
    bool bold = false;
    // A family of its own instead of the application's face, for a window
    // whose design names one; such a face gives its points.
    const char* family = "";
    bool italic = false;
};

struct Control;
// Makes the control of a Kind::Own row for window within container; the
// form then places it by its row.
using Maker = QWidget* (*)(QWidget* window, const Control& row, QWidget* container);

// One control of a window's layout: its name (the objectName), what it is,
// where it stands within its container, its caption and tooltip, the name of
// the control it stands in (the window when empty), its font and alignment
// when they are its own, and for a Kind::Own row the maker of its control
// when the row names one.
struct Control {
    const char* name;
    Kind kind;
    Twips at;
    const char* caption = "";
    const char* tip = "";
    const char* in = "";
    std::optional<Face> face = {};
    Qt::Alignment align = {};
    Maker make = nullptr;
};

// A window's controls, made from its layout table in the table's order
// (which is also the order Tab walks them, unless the window says
// otherwise). Rows of Kind::Own are made by their row's maker; those without
// one are left to the window: it makes the control and hands it to place(),
// which names, parents and positions it by its row.
class Form {
public:
    Form() = default;
    Form(QWidget* window, std::span<const Control> table);
    // Makes the control of a Kind::Own row within its container.
    using OwnMaker = std::function<QWidget*(const Control& row, QWidget* container)>;
    // A form whose Kind::Own rows are made by makeOwn as the table reaches
    // them, so that the window's own controls keep their row's place in the
    // Tab order and in the drawing order, and later rows can stand in them;
    // each is placed as place() does. A row that makeOwn gives no control
    // for is left to the window.
    Form(QWidget* window, std::span<const Control> table, const OwnMaker& makeOwn);
    // The same, with controls the window made beforehand (without a parent)
    // for Kind::Own rows, by row name.
    Form(QWidget* window, std::span<const Control> table, const QHash<QString, QWidget*>& own);

    // The control made (or placed) for the row named name; null when there is
    // none or it is not a T.
    template <class T = QWidget> T* get(const QString& name) const {
        return qobject_cast<T*>(controls_.value(name));
    }
    // Names, parents, sizes and positions w as the row named name says, and
    // gives it the row's caption, tooltip, font and alignment. w is drawn
    // (and listed among its container's children) under the controls of the
    // later rows, as if the form had made it in its row's turn; its place in
    // the focus chain is where it was made.
    template <class T> T* place(T* w, const QString& name) {
        placeControl(w, name);
        return w;
    }
    // Where the row named name stands, in pixels within its container.
    QRect rect(const QString& name) const;

private:
    const Control* row(const QString& name) const;
    void placeControl(QWidget* w, const QString& name);
    void keepRowOrder(QWidget* w, const Control& c) const;
    QWidget* window_ = nullptr;
    std::span<const Control> table_;
    QHash<QString, QWidget*> controls_;
};

// A font of the application's face at a point size, bold or not.
QFont pointFont(double points, bool bold);

// Face::points for a control that keeps the application font's own size
// where its container has a font of another size (a plain button in a frame
// whose bold title is smaller).
inline constexpr double ApplicationSize = -1;

// The font of a face that names its family: that family at the face's
// points, bold or not, nothing else of it set (the rest comes from where the
// control stands).
QFont familyFont(const Face& face);

} // namespace ControlKit

// A bordered, centred label standing for one tooth or site; clicking it, or
// Enter or Space while it has the focus, emits clicked(). It takes the focus
// by Tab or a click and shows it with a dashed outline; the arrow keys ask to
// move the focus on (step(+1): Right, Down) or back (step(-1): Left, Up).
class CodeBox : public QLabel {
    Q_OBJECT
public:
    CodeBox(const QString& caption, QWidget* parent);
Q_SIGNALS:
    void clicked();
    void step(int delta);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A dotted line across its whole rectangle (vertical when taller than wide),
// ignoring the mouse.
class LineShape : public QWidget {
public:
    // A black dotted line unless another pen is given.
    explicit LineShape(QWidget* parent, const QPen& pen = QPen(Qt::black, 1, Qt::DotLine));
    const QPen& pen() const { return pen_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPen pen_;
};

// An oval outline filling its rectangle, ignoring the mouse.
class OvalShape : public QWidget {
public:
    explicit OvalShape(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
