#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// Each window class has at most one live instance, created on first use and
// found by the others, like forms of a classic desktop toolkit. The registry
// remembers the load order, so shutdown can unload the most recently loaded
// window first.
//
// A window is "loaded" from its creation until it is destroyed; closing a
// window (its close button, or close()) unloads it: windows are created with
// Qt::WA_DeleteOnClose. hide() only hides it. A window kept when closed (see
// load) is loaded from its creation or reopening until its close.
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
    // A window class may keep its window: with `static constexpr bool
    // KeptWhenClosed = true;` and a reopen() that loads the window again as
    // its constructor does, a closed window of the class is hidden and kept
    // instead of destroyed, and the next load reopens it rather than making
    // one (no new window, backing store and icon for the window system).
    template <class T> T* load() {
        if (T* t = find<T>())
            return t;
        if constexpr (requires { requires T::KeptWhenClosed; }) {
            if (QWidget* kept = takeKept(T::staticMetaObject)) {
                T* t = static_cast<T*>(kept);
                track(t, Keep::WhenClosed);
                t->reopen();
                return t;
            }
            T* t = new T();
            track(t, Keep::WhenClosed);
            return t;
        } else {
            T* t = new T();
            track(t);
            return t;
        }
    }

    // Starts tracking a window created elsewhere (sets WA_DeleteOnClose). A
    // window kept when closed is not deleted on close: closed() unloads it.
    enum class Keep { No, WhenClosed };
    void track(QWidget* window, Keep keep = Keep::No);

    // The window's close was accepted (Navigator::windowClosed): a window
    // kept when closed is unloaded now and kept hidden for its next load;
    // while the program ends it is deleted instead.
    void closed(QWidget* window);
    // Deletes the kept windows that which accepts (all without one): the
    // patient's windows when the patient goes, every one at the end.
    void dropKept(const std::function<bool(const QWidget*)>& which = {});
    // The closed windows kept for their next load.
    QList<QWidget*> kept() const;

    // Live windows, oldest first.
    QList<QWidget*> loaded() const;

    // Unloads every window loaded after `after`, most recently loaded first,
    // and deletes the kept ones.
    void unloadAfter(QWidget* after);
    // True while unloadAfter closes windows (the program is ending).
    bool unloading() const { return unloading_ > 0; }

private:
    void prune();
    QWidget* takeKept(const QMetaObject& type);
    QList<QPointer<QWidget>> order_;
    QList<QPointer<QWidget>> kept_;
    int unloading_ = 0;
};
