#include "conversion/qt/ConversionKit.h"

#include "app/qt/ControlKit.h"
#include "app/qt/WindowKit.h"

#include <QMouseEvent>
#include <QWidget>

namespace ConversionKit {

QLabel* makeCell(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    QLabel* l = ControlKit::makeLabel(parent, name, QString(), left, top, width, height);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLabel* makeHeading(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                    int height, bool bold) {
    QLabel* l = ControlKit::makeLabel(parent, name, text, left, top, width, height);
    l->setAlignment(Qt::AlignCenter);
    if (bold)
        l->setFont(ControlKit::pointFont(l->font().pointSizeF(), true));
    return l;
}

void setCells(QLabel* score, QLabel* volume, QLabel* thickness, const ConversionCells& cells) {
    score->setText(cells.score);
    volume->setText(cells.volume);
    thickness->setText(cells.thickness);
}

void setBold(QLabel* score, QLabel* volume, QLabel* thickness, bool bold) {
    for (QLabel* l : {score, volume, thickness}) {
        QFont f = l->font();
        f.setBold(bold);
        l->setFont(f);
    }
}

void paint(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, colour);
    label->setPalette(pal);
    label->setAutoFillBackground(true);
}

bool backgroundClick(QWidget* window, QMouseEvent* event) {
    return event->button() == Qt::LeftButton && window->rect().contains(event->position().toPoint()) &&
           window->childAt(event->position().toPoint()) == nullptr;
}

} // namespace ConversionKit
