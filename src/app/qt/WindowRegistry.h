#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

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

    using Factory = std::function<QWidget*()>;
    // Registers how to create the window named name (its class name).
    bool registerFactory(const QString& name, Factory factory);
    // The names of every window the program can create, sorted.
    QStringList names() const;

    // The live window named name, or null.
    QWidget* find(const QString& name) const;
    // The live window named name, created when it is not loaded yet; null
    // when no window of that name exists in this program.
    QWidget* load(const QString& name);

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
    // Unloads everything (tests use this between cases).
    void unloadAll();

private:
    void prune();
    QHash<QString, Factory> factories_;
    QList<QPointer<QWidget>> order_;
    int unloading_ = 0;
};

// Lets a window class be created by name: QVX_REGISTER_WINDOW(frmTooth)
#define QVX_REGISTER_WINDOW(Class)                                                                           \
    static const bool qvx_registered_##Class =                                                               \
        WindowRegistry::instance().registerFactory(QStringLiteral(#Class), [] { return new Class(); })

