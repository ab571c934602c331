#pragma once

#include <QString>

struct AppState;

// Where the program keeps the files it writes.
//
// Run from a folder of its own that its user may write in (the portable
// layout), the program keeps everything beside itself: the calibrations in
// its folder and the patient files in "Patient Files" there. An installed
// program's folder is shared by every user and not theirs to write in, so it
// keeps the calibrations in the user's data folder, reading a calibration
// shipped in its own folder while the user has none, the patient files in
// "Patient Files" and reports saved as PDF files in "Quorvatex Reports"
// under the user's documents folder. The copy of unsaved readings
// (RecoveryDir) is kept in "Recovery" beside a portable program and in the
// user's state folder for an installed one.

// The file that marks an installed application folder.
inline constexpr const char* InstalledMarkerName = "Installed.txt";

// The user's own folders.
struct UserFolders {
    UserFolders() = default;
    // Without a state folder the data folder keeps what belongs there.
    UserFolders(QString data, QString documents, QString state = {})
        : dataDir(std::move(data)), documentsDir(std::move(documents)), stateDir(std::move(state)) {}

    QString dataDir;      // the program's data folder of this user
    QString documentsDir; // the user's documents folder
    QString stateDir;     // the program's state folder of this user
};

// The user's folders on this system: the program's data folder
// (~/.local/share/Quorvatex Professional), the documents folder (~/Documents)
// and the state folder (~/.local/state/Quorvatex Professional, or under
// XDG_STATE_HOME when that is set).
UserFolders SystemUserFolders();

// True when dir is an installed application folder: it holds the marker.
bool IsInstalledAppFolder(const QString& dir);

// True when this process may make and replace files in dir.
bool MayWriteIn(const QString& dir);

// Sets the application folders from the folder of the executable. With
// filesBesideProgram the program keeps its files in its folder (as
// SetFolders(state, dir)); without, in the user's folders.
void SetFolders(AppState& state, const QString& executableDir, bool filesBesideProgram, const UserFolders& user);

// Sets the application folders for the program in executableDir on this
// system: beside the program when its folder is not an installed one and may
// be written in, in the user's folders otherwise.
void SetFoldersForSystem(AppState& state, const QString& executableDir);

// Makes the patient folder of an installed program when it is not there yet,
// open to its owner only (the file names are patients' names). A portable
// folder is left as it is. False when the folder could not be made.
bool PreparePatientDir(const AppState& state);

// Makes the folder of reports saved as PDF files when it is not there yet
// (beside a portable program as for an installed one), open to its owner
// only: the reports are health records. False when it could not be made.
bool PrepareReportDir(const AppState& state);

// Makes the folder the export's save dialog starts in (ExportDir: the
// program's folder, or the user's documents folder for an installed program)
// when it is not there yet, as the user's own folders are made: a fresh
// account may have no documents folder, and a dialog given a folder that is
// not there starts in the working folder instead. False when it could not be
// made.
bool PrepareExportDir(const AppState& state);

// Makes dir, with any folders above it that are missing, open to its owner
// only (a folder that is there already is left as it is). False when it could
// not be made.
bool MakeOwnerOnlyDir(const QString& dir);
