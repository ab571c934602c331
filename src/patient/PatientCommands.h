#pragma once

#include "kit/AppState.h"
#include "platform/Ui.h"

// The patient file commands of the main window: Open, Save and Save As. They
// work on the application state and talk to the user through platform::ui();
// the main window applies captions and enabling from their results.
namespace PatientCommands {

enum class SaveResult {
    Cancelled,      // the Save As dialog was cancelled: nothing was written
    Failed,         // the file could not be written; the user was told
    Written,        // written to PatientFilePath
    WrittenNewPath, // written through the Save As dialog: caption and enabling change
};

// The message of a patient file that could not be read: one that was read but
// is not a patient file (or a damaged one) when damaged, one that could not be
// read at all otherwise; error is the detail.
QString ReadFailureText(const QString& path, const QString& error, bool damaged);
// Shows text in the program's exclamation box, as a file command's failure.
void Complain(const QString& text);

// The main window's one file dialog; it keeps the last file name used.
platform::FileDialog& Dialog();

// Open: true when a patient was read and is now open.
bool Open(AppState& state);
// Open of the file at path, chosen without the dialog (named on the command
// line, dropped on the main window): the same reading, messages and result.
bool OpenFile(AppState& state, const QString& path);
// True when the file at path reads as a patient file; otherwise the user is
// told why, as by Open, and nothing changes.
bool Readable(const QString& path);
SaveResult Save(AppState& state);
SaveResult SaveAs(AppState& state);
// Save As with the dialog starting in folder.
SaveResult SaveAsIn(AppState& state, const QString& folder);

enum class SaveOffer { Declined, Saved, NotSaved };

// Asks whether to save unsaved changes ("Some Patient Information Has
// Changed!" / "Do You Wish to Save Changes?", Yes and No, default Yes) and
// runs Save on Yes. NotSaved: the user wanted the changes saved, but the save
// was cancelled or failed, so the caller must not go on to discard them.
SaveOffer OfferToSave(AppState& state);

// Close (with the application state, where the patient session reaches it).
using ::ClosePatient;

// What Cancel of a new patient goes back to: the record and the changed flag
// as New found them, so nothing typed for a patient who was never made (the
// notes included) carries into the next one.
struct NoPatientState {
    PatientRecord record;
    bool changed = false;
};
NoPatientState NoPatientSnapshot(const AppState& state);
void RestoreNoPatient(AppState& state, const NoPatientState& before);

// "Quorvatex Professional - " + PatientFileTitle
QString PatientCaption(const AppState& state);

} // namespace PatientCommands
