#include "app/qt/WindowRegistry.h"

#include <QApplication>

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry registry;
    return registry;
}

// A window whose close was accepted is unloaded at once, although Qt deletes
// it only later: Qt clears WA_DeleteOnClose when it schedules the deletion.
static bool isLive(const QPointer<QWidget>& w) { return w && w->testAttribute(Qt::WA_DeleteOnClose); }

void WindowRegistry::prune() {
    order_.removeIf([](const QPointer<QWidget>& w) { return !isLive(w); });
}

QWidget* WindowRegistry::find(const QString& name) const {
    for (const auto& w : order_)
        if (isLive(w) && w->objectName() == name)
            return w.data();
    return nullptr;
}

void WindowRegistry::track(QWidget* window) {
    prune();
    window->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& w : order_)
        if (w == window)
            return;
    order_.append(window);
}

QList<QWidget*> WindowRegistry::loaded() const {
    QList<QWidget*> out;
    for (const auto& w : order_)
        if (isLive(w))
            out.append(w.data());
    return out;
}

void WindowRegistry::unloadAfter(QWidget* after) {
    ++unloading_;
    prune();
    int start = 0;
    for (int i = 0; i < order_.size(); ++i)
        if (order_[i] == after)
            start = i + 1;
    for (int i = int(order_.size()) - 1; i >= start; --i) {
        QPointer<QWidget> w = order_.value(i);
        if (!isLive(w))
            continue;
        // Closing runs the window's own unload handler; a window that refuses
        // to close is destroyed anyway, as the program is ending.
        w->close();
        if (isLive(w))
            delete w.data();
    }
    prune();
    --unloading_;
}
