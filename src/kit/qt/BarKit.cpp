/*
 * Sets up the toolbar, status bar and panels of a main window, and keeps a date and a time panel
 * current. Heights given in twips become pixels through WindowKit. A panel made here belongs to
 * its bar and can be handed to the clock, whose own timer rewrites it once a second.
 */
#include "kit/qt/BarKit.h"

#include "kit/qt/WindowKit.h"
#include "platform/Services.h"

#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>

namespace BarKit {

QToolBar* addToolbar(QMainWindow* window, int iconSize, int heightTwips) {
    QToolBar* bar = window->addToolBar(QStringLiteral("Toolbar1"));
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(iconSize, iconSize));
    bar->setFixedHeight(WindowKit::tw(heightTwips));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
}

QStatusBar* addStatusBar(QMainWindow* window, int heightTwips) {
    QStatusBar* bar = window->statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFixedHeight(WindowKit::tw(heightTwips));
    bar->setSizeGripEnabled(false);
    return bar;
}

QLabel* addPanel(QStatusBar* bar, const QString& name, const QString& text, int stretch, bool permanent) {
    auto* label = new QLabel(text, bar);
    label->setObjectName(name);
    if (permanent)
        bar->addPermanentWidget(label, stretch);
    else
        bar->addWidget(label, stretch);
    return label;
}

} // namespace BarKit

StatusClock::StatusClock(QObject* parent, QLabel* datePanel, QLabel* timePanel)
    : QObject(parent), date_(datePanel), time_(timePanel), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("StatusClock"));
    // Called once before the timer starts: the first tick comes a second later, and the panels
    // would show stale text until then.
    refresh();
    connect(timer_, &QTimer::timeout, this, &StatusClock::refresh);
    timer_->start(1000);
}

void StatusClock::refresh() {
    // One reading serves both panels, so that date and time agree at midnight.
    const QDateTime now = platform::clock().now();
    if (date_)
        date_->setText(QLocale::system().toString(now.date(), QLocale::ShortFormat));
    if (time_)
        time_->setText(QLocale::system().toString(now.time(), QLocale::ShortFormat));
}
