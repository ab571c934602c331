#include "kit/qt/WindowRegistry.h"

#include <QApplication>

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry registry;
    return registry;
}

namespace {

// Set on a loaded window that is kept when closed, from its load to its close.
const char* const kLoadedKept = "qvxLoadedKept";

// A window whose close was accepted is unloaded at once, although Qt deletes
// it only later: Qt clears WA_DeleteOnClose when it schedules the deletion.
// A window kept when closed is unloaded by closed().
bool isLive(const QPointer<QWidget>& w) {
    return w && (w->testAttribute(Qt::WA_DeleteOnClose) || w->property(kLoadedKept).toBool());
}

} // namespace

void WindowRegistry::prune() {
    order_.removeIf([](const QPointer<QWidget>& w) { return !isLive(w); });
}

QWidget* WindowRegistry::find(const QString& name) const {
    for (const auto& w : order_)
        if (isLive(w) && w->objectName() == name)
            return w.data();
    return nullptr;
}

void WindowRegistry::track(QWidget* window, Keep keep) {
    prune();
    if (keep == Keep::WhenClosed)
        window->setProperty(kLoadedKept, true);
    else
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
    // The program is ending: nothing is opened again.
    dropKept();
    --unloading_;
}

void WindowRegistry::closed(QWidget* window) {
    if (!window || !window->property(kLoadedKept).toBool())
        return;
    window->setProperty(kLoadedKept, false);
    prune();
    if (unloading_ > 0) {
        window->deleteLater();
        return;
    }
    // Opened again as new: without the focus of its last use, which the
    // first tab stop takes when it is activated again.
    if (QWidget* focus = window->focusWidget())
        focus->clearFocus();
    kept_.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
    for (const auto& w : kept_) {
        // One kept window of a class is enough.
        if (w->metaObject() == window->metaObject()) {
            window->deleteLater();
            return;
        }
    }
    kept_.append(window);
}

QWidget* WindowRegistry::takeKept(const QMetaObject& type) {
    for (int i = 0; i < kept_.size(); ++i) {
        QWidget* w = kept_[i].data();
        if (w && w->metaObject() == &type) {
            kept_.removeAt(i);
            return w;
        }
    }
    return nullptr;
}

void WindowRegistry::dropKept(const std::function<bool(const QWidget*)>& which) {
    const QList<QPointer<QWidget>> kept = kept_;
    for (const auto& w : kept) {
        if (w && (!which || which(w.data()))) {
            kept_.removeAll(w);
            delete w.data();
        }
    }
    kept_.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
}

QList<QWidget*> WindowRegistry::kept() const {
    QList<QWidget*> out;
    for (const auto& w : kept_)
        if (w)
            out.append(w.data());
    return out;
}
