#pragma once

#include <QChar>
#include <QLabel>
#include <QPen>
#include <QString>
#include <QWidget>

class QPushButton;
class QCheckBox;

// Controls and helpers shared by the windows.
namespace ControlKit {

// Paints a tooth or site box with the colour of a colour code ("1".."5",
// anything else the button face).
void PaintCodeBox(QLabel* box, QChar code);

// Builders for controls placed in twips.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                  int height);
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip,
                        int left, int top, int width, int height);
QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& caption, const QString& tip,
                     int left, int top, int width, int height);
// A font of the application's face at a point size, bold or not.
QFont pointFont(double points, bool bold);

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
