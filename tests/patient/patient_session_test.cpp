/*
 * Drives a PatientSession over an AppState that the test owns and reads the outcome from the
 * state, the changed signal and the called functions. One test starts a session, perhaps saves,
 * alters the record and lets recheckChanged decide whether anything is unsaved. The other
 * registers input functions for several objects and checks which of them keepAllInput calls, in
 * what order and with what result.
 */
#include "kit/PatientSession.h"

#include "kit/AppState.h"

#include <gtest/gtest.h>

#include <functional>

// A record that is again what was read from its file or last saved has
// nothing to save; any other record keeps its unsaved changes.
TEST(PatientSession, ARecordBackToWhatWasSavedIsUnchanged) {
    // undo writes the value that start puts in below, so it restores the record as read, not as
    // last saved. After a save with the edit, undo is therefore a change and a second edit is
    // none.
    const auto edit = [](AppState& s) { s.Patient.SialoData[5][1] = QStringLiteral(" 773"); };
    const auto undo = [](AppState& s) { s.Patient.SialoData[5][1] = QStringLiteral(" 903"); };
    const struct {
        const char* name;
        PatientSession::Start how;
        bool savedSince;                          // Save after the start
        std::function<void(AppState&)> afterward; // what the user did then
        bool changed;                             // after the check
    } cases[] = {
        {"opened, edited and put back", PatientSession::Start::Opened, false, [&](AppState& s) { edit(s); undo(s); },
         false},
        {"opened and edited", PatientSession::Start::Opened, false, edit, true},
        {"saved with the edit, then put back", PatientSession::Start::Opened, true, undo, true},
        {"saved with the edit, edited again the same way", PatientSession::Start::Opened, true, edit, false},
        {"made by New", PatientSession::Start::Created, false, [](AppState&) {}, true},
        {"restored from a copy", PatientSession::Start::Restored, false, [](AppState&) {}, true},
        {"the record now stands for another file", PatientSession::Start::Opened, false,
         [](AppState& s) { s.PatientFilePath = QStringLiteral("/elsewhere/Other.pdf"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppState state;
        ClearPatientRecord(state);
        PatientSession session(state);
        session.start(c.how, [&](AppState& s) {
            s.PatientOpen = true;
            s.PatientFilePath = QStringLiteral("/patients/Able Ann.pdf");
            s.Patient.SialoData[5][1] = QStringLiteral(" 903");
            // Only an opened record begins as unchanged; a created or restored one has no saved
            // state to return to and stays changed even when nobody touches it.
            s.PatientChanged = c.how != PatientSession::Start::Opened;
        });
        if (c.savedSince) {
            edit(state);
            session.markChanged();
            session.markSaved(false);
        }
        c.afterward(state);
        // Raises the flag for each case, so an unchanged result can only come from recheckChanged
        // clearing it.
        session.markChanged();
        int told = 0;
        // Connected this late so that signals from the start, the save and markChanged are not
        // counted.
        QObject::connect(&session, &PatientSession::changed, [&told] { ++told; });
        session.recheckChanged();
        EXPECT_EQ(state.PatientChanged, c.changed);
        EXPECT_EQ(told, c.changed ? 0 : 1) << "a record found unchanged is told as a change";
    }
}

// The program ended from outside: every window's typed input is put into the
// record without a question, the windows that went are passed over.
TEST(PatientSession, KeepAllInputAsksEveryLiveWindowWithoutAQuestion) {
    AppState state;
    PatientSession session(state);
    QObject first, second;
    // Held by pointer so that it can be destroyed before keepAllInput runs; its function must then
    // not be called.
    auto gone = std::make_unique<QObject>();
    QStringList kept;
    session.guardInput(&first, [] { return false; }, [&kept] { kept << QStringLiteral("first"); return true; });
    session.guardInput(gone.get(), [] { return false; }, [&kept] { kept << QStringLiteral("gone"); return true; });
    session.guardInput(&second, [] { return false; }, [&kept] { kept << QStringLiteral("second"); return false; });
    session.guardInput(&second, [] { return false; }); // no input to keep
    gone.reset();
    // The last registered object is asked first. The result is true although second answers false,
    // because first answers true.
    EXPECT_TRUE(session.keepAllInput());
    EXPECT_EQ(kept, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
    kept.clear();
    AppState other;
    QObject only;
    PatientSession quiet(other);
    // With a single function that answers false the result is false, though the function was
    // called.
    quiet.guardInput(&only, [] { return true; }, [&kept] { kept << QStringLiteral("only"); return false; });
    EXPECT_FALSE(quiet.keepAllInput());
    EXPECT_EQ(kept, QStringList{QStringLiteral("only")});
}
