#pragma once

#include "kit/AppState.h"
#include "kit/PatientSession.h"
#include "platform/Ui.h"

#include <QDateTime>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

// The copy of unsaved readings. Nothing is saved to the patient file unless
// the user saves; so that a crash, a power cut or a killed session loses no
// reading, every change of the open patient's record is also written, whole
// and in the patient file format, to a copy in State().RecoveryDir, with a
// small record beside it of the patient file it belongs to, its title and the
// time. The copy goes when the readings are saved or the user drops them, so
// it outlives only an end the user did not choose; the next start offers it
// back.
namespace Recovery {

// "Unsaved readings.pdf", the copy, and "Unsaved readings.json", the record
// of it, in the recovery folder; copies the user keeps go to its "Kept"
// folder (ends with the separator).
QString CopyPath(const AppState& state);
QString InfoPath(const AppState& state);
QString KeptDir(const AppState& state);

// What the record beside the copy says.
struct CopyInfo {
    QString filePath; // the patient file the readings belong to; empty for a new patient
    QString title;    // the patient's title (PatientFileTitle)
    QDateTime time;   // when the copy was written
};

// Writes the open patient's record (waiting for the disk to hold it) and its
// info (without waiting), each atomically and readable
// by its owner only, making the folder (owner only) when it is missing. On
// failure error holds the reason and an earlier copy stays as it was.
bool Write(const AppState& state, const QDateTime& time, QString& error);

// Removes the copy and its info; true when neither is left.
bool Remove(const AppState& state);

// A copy found at start-up.
struct Found {
    enum class Kind { None, Readable, Unreadable };
    Kind kind = Kind::None;
    PatientRecord record;  // Readable: the readings
    CopyInfo info;         // from the record beside the copy, or made up from the copy itself
    QString error;         // Unreadable: why
    bool damaged = false;  // Unreadable: read, but not a patient file (or a damaged one)
};
// Looks for a copy. An info without a copy holds no reading and is removed.
Found Find(const AppState& state);

// Moves the copy into the Kept folder as "<title> <yyyy-mm-dd hhmm><suffix>.pdf"
// (a number added when that name is taken) and removes its info. Returns the
// new path; empty on failure, with error holding the reason and the copy
// where it was.
QString Keep(const AppState& state, const CopyInfo& info, const QString& suffix, QString& error);

// Makes the found readings the open patient: the record, the original file's
// path and title (Save asks where to write, starting at that file, as after
// Open; a new patient has no path), changes not saved.
void Restore(AppState& state, const Found& found);

// The patient's name for the questions: first and last name, or the title.
QString PatientName(const Found& found);

// "Quorvatex Professional did not end properly. Unsaved readings of <name>,
// from <date time>, were kept. Restore them?", Yes and No, default Yes.
platform::Message RestoreQuestion(const QString& name, const QDateTime& time);
// The second question after No: discard for good, or keep in the Kept
// folder. Yes discards; default No.
platform::Message DiscardQuestion(const QString& name, const QString& keptDir);

// What the start-up offer came to.
enum class Outcome { None, Restored, Discarded, Kept, SetAside };

// Offers a found copy back through platform::ui(): Yes restores it; No asks
// once more, and then discards it for good or keeps it in the Kept folder. A
// copy that cannot be read is moved into the Kept folder and reported with the
// message of a patient file that cannot be read; it is never removed unseen.
Outcome OfferBack(AppState& state);

// Keeps the copy up to date for the life of the program. Once started, it
// follows the patient session: each change of an open patient writes the
// copy (at the end of the event that made it, once however many changes
// that event made); Save, Save As, Close and opening a patient without
// unsaved readings remove it.
//
// The record is taken as it is at that moment and written, and waited for
// until the disk holds it, by a thread of the keeper's own, so that entry
// never waits on the disk: one write at a time, in the order of the changes,
// and a record taken while another is being written replaces any not yet
// begun, so that a later copy is never overwritten by an earlier one. A
// crash in the few milliseconds before a write ends loses that one change,
// as a crash during the write itself would. Whatever ends the program waits
// for the writes begun (flush, or the keeper going).
class Keeper {
public:
    explicit Keeper(PatientSession& session);
    // Writes a pending copy and waits for every write to end.
    ~Keeper();
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    // Follows the changed flag from now on.
    void start();
    // Writes a pending copy now and waits until the disk holds every copy
    // taken so far (and tells onTrouble how they went): the way out for
    // whatever ends the program, and for anyone about to read the copy.
    void flush();
    // The program ends by the user's choice (Exit, or a close the user
    // confirmed): the copy is removed (once the write under way, if any, has
    // ended; one not yet begun is dropped).
    void discard();
    // The program ends from outside: the copy stays as last written, and
    // the keeper follows the session no more.
    void stop();

    // Told with a text when the copy could not be written, once until a
    // write succeeds again, and then with an empty text.
    std::function<void(const QString&)> onTrouble;

    // The started keeper of this process, or null.
    static Keeper* active();

private:
    class Writer;
    void write();
    // Tells onTrouble how the writes that ended went (on the window thread).
    void report();

    PatientSession& session_;
    AppState& state_;
    QTimer timer_;
    bool failing_ = false;
    std::unique_ptr<Writer> writer_;
};

} // namespace Recovery
