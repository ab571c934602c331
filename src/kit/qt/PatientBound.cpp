#include "kit/qt/PatientBound.h"

#include "kit/PatientSession.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowRegistry.h"
#include "platform/Services.h"
#include "platform/Ui.h"

#include <QPointer>
#include <QVariant>

namespace PatientBound {
namespace {

const char* const kFollows = "qvxFollowsPatient";
int g_closing = 0;

// Closes every loaded window that follows the patient, the most recently
// loaded first, as the program's end unloads them.
void closeFollowers() {
    ++g_closing;
    const QList<QWidget*> loaded = WindowRegistry::instance().loaded();
    for (auto it = loaded.crbegin(); it != loaded.crend(); ++it) {
        QPointer<QWidget> window = *it;
        // A window closed meanwhile by another one's close is gone.
        if (window && follows(window) && WindowRegistry::instance().loaded().contains(window.data()))
            window->close();
    }
    --g_closing;
}

// The patient's windows kept for their next opening go with the patient:
// another patient's opens them anew.
void dropKeptFollowers() {
    WindowRegistry::instance().dropKept([](const QWidget* w) { return follows(w); });
}

void connectOnce() {
    static const bool connected = [] {
        QObject::connect(&Session(), &PatientSession::ending, &Session(), &closeFollowers);
        QObject::connect(&Session(), &PatientSession::ending, &Session(), &dropKeptFollowers);
        QObject::connect(&Session(), &PatientSession::opened, &Session(), &dropKeptFollowers);
        return true;
    }();
    (void)connected;
}

} // namespace

void follow(QWidget* window) {
    connectOnce();
    window->setProperty(kFollows, true);
}

bool follows(const QWidget* window) {
    return window && window->property(kFollows).toBool();
}

void guard(QWidget* window, std::function<bool()> settle, std::function<bool()> keep) {
    Session().guardInput(window, std::move(settle), std::move(keep));
}

bool askAboutInput(QWidget* window, const QString& text, const QString& title,
                   const std::function<void()>& store, const std::function<void()>& drop) {
    using namespace platform;
    Navigator::focus(window);
    const Answer a = ui().ask(Message{text, title, Icon::Question, Buttons::YesNoCancel, Answer::Yes});
    if (a == Answer::Yes) {
        store();
        return !Navigator::isLoaded(window);
    }
    if (a == Answer::No) {
        drop();
        // Nothing of the window's input is left: a record that is again as
        // it was saved has nothing to save.
        Session().recheckChanged();
        return true;
    }
    // The box is gone and the window manager may have activated another
    // window: the command stops where the user was.
    Navigator::focusBack(window);
    return false;
}

bool closingForPatient() {
    return g_closing > 0;
}

} // namespace PatientBound
