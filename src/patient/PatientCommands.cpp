#include "patient/PatientCommands.h"

#include "kit/AppFolders.h"
#include "kit/FileName.h"
#include "kit/PatientSession.h"
#include "patient/PatientFile.h"
#include "platform/Services.h"

#include <QFileInfo>

#include <memory>

namespace PatientCommands {
namespace {

const QString kFilter = QStringLiteral("PDF Data Files (*.pdf)|*.pdf");

// The chosen path with spaces (only spaces) removed at both ends.
QString TrimSpaces(const QString& path) {
    qsizetype first = 0, last = path.size();
    while (first < last && path.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && path.at(last - 1) == QLatin1Char(' '))
        --last;
    return path.mid(first, last - first);
}

// The file name without its folder and without its last four characters
// (the extension ".pdf"); empty when the name has four characters or fewer.
// A byte of the name that does not decode is shown as a replacement mark.
QString TitleOf(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = ReadableFileName(path.mid(cut + 1));
    return name.size() > 4 ? name.left(name.size() - 4) : QString();
}

void TakePath(AppState& state, const QString& chosen) {
    state.PatientFilePath = TrimSpaces(chosen);
    state.PatientFileTitle = TitleOf(state.PatientFilePath);
}

// Writes the record; on failure tells the user and changes nothing.
bool Write(const AppState& state, const QString& path) {
    QString error;
    if (WritePatientFile(path, state.Patient, error))
        return true;
    Complain(QStringLiteral("The patient file \"") + ReadableFileName(path) +
             QStringLiteral("\" could not be saved:\r\n") + error +
             QStringLiteral("\r\nAny earlier copy of the file is unchanged."));
    return false;
}

} // namespace

void Complain(const QString& text) {
    platform::tell(text, QStringLiteral("Quorvatex Professional"), platform::Icon::Exclamation);
}

QString ReadFailureText(const QString& file, const QString& error, bool damaged) {
    const QString path = ReadableFileName(file);
    // Plain words first; the technical detail after them.
    if (damaged)
        return QStringLiteral("The file \"") + path +
               QStringLiteral("\" is not a patient file that Quorvatex Professional can read, or it is "
                              "damaged.\r\n\r\nDetail: ") +
               error;
    return QStringLiteral("The patient file \"") + path + QStringLiteral("\" could not be opened:\r\n") + error;
}

platform::FileDialog& Dialog() {
    static platform::FileDialog dialog;
    return dialog;
}

bool Open(AppState& state) {
    platform::FileDialog& d = Dialog();
    d.title = QStringLiteral("Open Patient File");
    PreparePatientDir(state);
    d.initialDir = state.PatientDir;
    d.filter = kFilter;
    d.fileMustExist = true;
    d.hideReadOnly = true;
    d.overwritePrompt = false;
    const std::optional<QString> chosen = platform::ui().openFile(d);
    if (!chosen)
        return false;
    return OpenFile(state, *chosen);
}

bool Readable(const QString& path) {
    QString error;
    bool damaged = false;
    auto record = std::make_unique<PatientRecord>();
    if (ReadPatientFile(path, *record, error, &damaged))
        return true;
    Complain(ReadFailureText(path, error, damaged));
    return false;
}

bool OpenFile(AppState& state, const QString& path) {
    // The record is replaced only when the whole file was read; a broken file
    // leaves the state exactly as it was.
    QString error;
    bool damaged = false;
    auto read = std::make_unique<PatientRecord>(state.Patient);
    if (!ReadPatientFile(path, *read, error, &damaged)) {
        Complain(ReadFailureText(path, error, damaged));
        return false;
    }
    StartPatient(state, PatientSession::Start::Opened, [&](AppState& s) {
        s.Patient = std::move(*read);
        s.PatientOpen = true;
        s.PatientSaved = false;
        s.PatientChanged = false;
        s.CurrentPerioVisit = 1;
        s.CurrentSialoVisit = 1;
        TakePath(s, path);
    });
    // A later Open's dialog starts on this file, as after one it chose.
    Dialog().fileName = path;
    return true;
}

SaveResult Save(AppState& state) {
    if (!state.PatientSaved) {
        // After Open the dialog offers the opened file itself, in its own
        // folder, so that Save updates it (the dialog asks before replacing
        // it); a new patient's file is proposed in the patient folder.
        if (!state.PatientFilePath.isEmpty()) {
            const QFileInfo opened(state.PatientFilePath);
            Dialog().fileName = opened.fileName();
            return SaveAsIn(state, opened.absolutePath());
        }
        Dialog().fileName = state.PatientFileTitle;
        return SaveAs(state);
    }
    if (!Write(state, state.PatientFilePath))
        return SaveResult::Failed;
    MarkPatientSaved(state, false);
    return SaveResult::Written;
}

SaveResult SaveAs(AppState& state) { return SaveAsIn(state, state.PatientDir); }

SaveResult SaveAsIn(AppState& state, const QString& folder) {
    platform::FileDialog& d = Dialog();
    d.title = QStringLiteral("Quorvatex Professional Patient File Save As");
    PreparePatientDir(state);
    d.initialDir = folder;
    d.defaultExt = QStringLiteral("pdf");
    d.filter = kFilter;
    d.fileMustExist = false;
    d.overwritePrompt = true;
    d.hideReadOnly = true;
    std::optional<QString> chosen = platform::ui().saveFile(d);
    if (!chosen)
        return SaveResult::Cancelled;
    // A name with a dot of its own ("St. Clair Mary") still gets ".pdf", so
    // the Open dialog lists it and the title keeps the whole name.
    chosen = platform::WithDefaultExtension(*chosen, d.defaultExt);
    d.fileName = *chosen;
    if (!Write(state, *chosen))
        return SaveResult::Failed;
    TakePath(state, *chosen);
    MarkPatientSaved(state, true);
    return SaveResult::WrittenNewPath;
}

SaveOffer OfferToSave(AppState& state) {
    using namespace platform;
    const Answer a = ui().ask(Message{QStringLiteral("Some Patient Information Has Changed!\r\nDo You Wish to Save Changes?"),
                                      QStringLiteral("Quorvatex Professional Close Patient - Save"),
                                      Icon::Information, Buttons::YesNo, Answer::Yes});
    if (a != Answer::Yes)
        return SaveOffer::Declined;
    const SaveResult result = Save(state);
    const bool written = result == SaveResult::Written || result == SaveResult::WrittenNewPath;
    return written ? SaveOffer::Saved : SaveOffer::NotSaved;
}

NoPatientState NoPatientSnapshot(const AppState& state) { return {state.Patient, state.PatientChanged}; }

void RestoreNoPatient(AppState& state, const NoPatientState& before) {
    state.Patient = before.record;
    state.PatientChanged = before.changed;
}

QString PatientCaption(const AppState& state) {
    return QStringLiteral("Quorvatex Professional - ") + state.PatientFileTitle;
}

} // namespace PatientCommands
