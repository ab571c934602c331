#pragma once

#include "kit/AppState.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// The life of the one open patient. The record and its flags stay in
// AppState, where every window reads and writes them; the session is the one
// place that says what happened to them, so that whatever follows the patient
// (the main window's caption and enabling, the copy of unsaved readings, every
// window that shows or edits the patient) hangs on these signals rather than
// on assignments to the flags.
//
// Before a patient goes (Close, another one opened or made, a new one
// dropped, the program ending), each window holding typed input that is not
// in the record yet answers for it (settleInput); only then does the session
// end the patient, telling the windows bound to it to go first (ending), so
// that nothing of one patient can reach the next one's record.
class PatientSession : public QObject {
    Q_OBJECT
public:
    // How a patient became the open one.
    enum class Start {
        Opened,   // read from a patient file (Open)
        Created,  // typed as a new patient (New, then Done)
        Restored, // unsaved readings kept by a run that did not end properly
    };

    explicit PatientSession(AppState& state);
    ~PatientSession() override;
    PatientSession(const PatientSession&) = delete;
    PatientSession& operator=(const PatientSession&) = delete;

    AppState& state() const { return state_; }

    // The session that follows state, or null when none does.
    static PatientSession* of(const AppState& state);

    // The record was changed (PatientChanged).
    void markChanged();
    // The record was written to its file (PatientSaved, PatientChanged
    // cleared); newPath when it went to a file chosen now (Save As).
    void markSaved(bool newPath);
    // Typed input was dropped: when the record is again what was read from
    // its file or last saved, nothing is unsaved any more (PatientChanged
    // cleared, told as a change). A patient never read or saved (made by New,
    // a restored copy) stays changed.
    void recheckChanged();

    // Makes a patient the open one: a patient already open, or a new one
    // being typed, ends first (ending; not for Created, the new one itself),
    // then take fills the record and the flags, then opened.
    void start(Start how, const std::function<void(AppState&)>& take);
    // Closes the open patient: ending, the record and its file name cleared
    // (the no-patient state), closed.
    void close();
    // A new patient who was never made (New, then Cancel): ending, restore
    // puts back the record as New found it, closed.
    void dropNew(const std::function<void(AppState&)>& restore);

    // A window holding typed input: before the patient goes, settle answers
    // for it (asks what its own close would ask, and stores or drops the
    // input); false keeps everything as it was and stops the command. The
    // guard goes with its owner. keep, when given, puts the input into the
    // record without asking (the program ended from outside) and says
    // whether there was any.
    void guardInput(QObject* owner, std::function<bool()> settle, std::function<bool()> keep = {});
    // Every window's typed input put into the record without a question, so
    // that the copy of unsaved readings holds it; true when any window held
    // some.
    bool keepAllInput();
    // Asks every guard, the most recently added first; false as soon as one
    // wants the patient kept as it is.
    bool settleInput();
    // Asks the guards of owner alone (a window about to close with the one
    // that opened it).
    bool settleInputOf(const QObject* owner);

signals:
    // The open patient, or the new one being typed, is going: every window
    // bound to it closes now, before the record changes.
    void ending();
    // A patient became the open one.
    void opened(PatientSession::Start how);
    // The open record changed.
    void changed();
    // The record was written to its file.
    void saved(bool newPath);
    // No patient is open any more.
    void closed();

private:
    // Asks the guards (only those of only, when given), newest first.
    bool settle(const QObject* only);

    struct Guard {
        QPointer<QObject> owner;
        std::function<bool()> settle;
        std::function<bool()> keep;
    };
    AppState& state_;
    QList<Guard> guards_;
    // The record as read from its file or last saved, and that file; none
    // for a patient never read or saved.
    struct Baseline {
        PatientRecord record;
        QString path;
    };
    std::optional<Baseline> baseline_;
};

// The session of the process's own state (State()).
PatientSession& Session();

// The record of state changed: the flag set and, when a session follows
// state, told through it. Every change of a patient's record goes through
// here, so nothing that follows the record misses one.
void MarkPatientChanged(AppState& state);
// The record of state was written to its file.
void MarkPatientSaved(AppState& state, bool newPath);
// Makes a patient the open one through the session that follows state (or
// directly, when none does).
void StartPatient(AppState& state, PatientSession::Start how, const std::function<void(AppState&)>& take);
