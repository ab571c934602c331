/*
 * Holds the single application state and the routines that bring parts of it to a known value:
 * colours, patient record and folders. State() creates it on first use and returns the same object
 * afterwards; the other functions work on the state passed to them.
 */
#include "kit/AppState.h"

#include <QDir>

AppState& State() {
    static AppState state;
    return state;
}

void SetColors(AppState& s) {
    s.ColorRed = QColor(255, 0, 0);
    s.ColorOrange = QColor(255, 100, 0);
    s.ColorYellow = QColor(255, 255, 0);
    s.ColorGreen = QColor(0, 255, 0);
    s.ColorWhite = QColor(255, 255, 255);
}

void ClosePatient(AppState& state) {
    ClearPatientRecord(state);
    // No later Save may take the closed patient's file for the one it opened,
    // and no window may show the closed patient's title.
    state.PatientFilePath.clear();
    state.PatientFileTitle.clear();
}

void ClearPatientRecord(AppState& s) {
    PatientRecord& p = s.Patient;
    p.PatientNumber.clear();
    p.FirstName.clear();
    p.LastName.clear();
    p.Address1.clear();
    p.Address2.clear();
    p.Town.clear();
    p.State.clear();
    p.Zip.clear();
    p.HomePhone.clear();
    p.BusPhone.clear();
    p.DoctorName.clear();
    p.PatientNotes.clear();
    p.ReservedFlag1 = false;
    p.ReservedFlag2 = false;
    p.ReservedDate = OleDate{};

    s.PatientOpen = false;
    s.PatientSaved = false;
    s.PatientChanged = false;

    // An empty record still counts one visit of each kind, matching the current visit numbers,
    // which start at 1.
    p.PerioVisitCount = 1;
    s.CurrentPerioVisit = 1;
    p.SialoVisitCount = 1;
    s.CurrentSialoVisit = 1;

    // Clears all 25 visits whatever the earlier counts were; date slots 26 to 32 are not touched.
    for (int v = 1; v <= MaxVisits; ++v) {
        p.PerioDates[v].set(QString());
        p.SialoDates[v].set(QString());
        for (int t = 1; t <= ToothCount; ++t)
            p.PerioData[t][v].set(QString());
        for (int site = 1; site <= SialoSiteCount; ++site)
            p.SialoData[site][v].set(QString());
    }
}

QColor ColorForCode(const AppState& s, QChar code, const QColor& buttonFace) {
    switch (code.unicode()) {
    case '1':
        return s.ColorGreen;
    case '2':
        return s.ColorYellow;
    case '3':
        return s.ColorOrange;
    case '4':
        return s.ColorRed;
    case '5':
        return s.ColorWhite;
    default:
        return buttonFace;
    }
}

void SetFolders(AppState& s, const QString& executableDir) {
    QString dir = QDir::fromNativeSeparators(executableDir);
    // "/opt/app" becomes "/opt/app/", so HelpDir is "/opt/app/Help/"; a separator already there is
    // not doubled.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    s.AppDir = dir;
    s.HelpDir = dir + QStringLiteral("Help/");
    // Unlike HelpDir, PatientDir and ReportDir have no trailing separator.
    s.PatientDir = dir + QStringLiteral("Patient Files");
    s.FilesBesideProgram = true;
    s.UserDataDir.clear();
    s.ExportDir = dir;
    s.ReportDir = dir + QStringLiteral("Reports");
    s.RecoveryDir = dir + QStringLiteral("Recovery/");
}
