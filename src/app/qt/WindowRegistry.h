#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>


// Each window class has at most one live instance, created on first use and
// found by the others, like forms of a classic desktop toolkit. The registry
// remembers the load order, so shutdown can unload the most recently loaded
// window first.
//
// A window is "loaded" from its creation until it is destroyed; closing a
// window (its close button, or close()) unloads it: windows are created with
// Qt::WA_DeleteOnClose. hide() only hides it.
class WindowRegistry {
public:
    static WindowRegistry& instance();

    // The live window named name, or null.
    QWidget* find(const QString& name) const;

    template <class T> T* find() const {
        for (QWidget* w : loaded())
            if (auto* t = qobject_cast<T*>(w))
                return t;
        return nullptr;
    }
    template <class T> T* load() {
        if (T* t = find<T>())
            return t;
        T* t = new T();
        track(t);
        return t;
    }

    // Starts tracking a window created elsewhere (sets WA_DeleteOnClose).
    void track(QWidget* window);

    // Live windows, oldest first.
    QList<QWidget*> loaded() const;

    // Unloads every window loaded after `after`, most recently loaded first.
    void unloadAfter(QWidget* after);
    // True while unloadAfter closes windows (the program is ending).
    bool unloading() const { return unloading_ > 0; }

private:
    void prune();
    QList<QPointer<QWidget>> order_;
    int unloading_ = 0;
};
