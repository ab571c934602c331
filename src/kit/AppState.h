#pragma once

#include "kit/FixedText.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>

// Capacities of the patient record. Arrays below are indexed from 1, as the
// visits, teeth and sites are numbered; slot 0 is never used.
inline constexpr int MaxVisits = 25;
inline constexpr int DateSlots = 32;   // date arrays have 32 slots, only 1..25 are used
inline constexpr int ToothCount = 32;
inline constexpr int SialoSiteCount = 18;
inline constexpr int PerioTableRows = 130;
inline constexpr int SialoTableRows = 210;

using DateText = FixedText<8>;
using ToothRecord = FixedText<31>;
using SialoRecord = FixedText<4>;

// A date-time value held as days since 1899-12-30 with the time of day as the
// fraction; 0 is the zero date.
struct OleDate {
    double serial = 0.0;
    friend bool operator==(const OleDate&, const OleDate&) = default;
};

struct PatientRecord {
    QString PatientNumber;
    bool ReservedFlag1 = false;
    bool ReservedFlag2 = false;
    QString FirstName;
    QString LastName;
    QString Address1;
    QString Address2;
    QString Town;
    QString State;
    QString Zip;
    QString HomePhone;
    QString BusPhone;
    QString DoctorName;
    std::uint8_t PerioVisitCount = 1;
    OleDate ReservedDate;
    std::uint8_t SialoVisitCount = 1;
    std::array<DateText, DateSlots + 1> PerioDates;                               // [visit]
    std::array<std::array<ToothRecord, MaxVisits + 1>, ToothCount + 1> PerioData;   // [tooth][visit]
    std::array<DateText, DateSlots + 1> SialoDates;                               // [visit]
    std::array<std::array<SialoRecord, MaxVisits + 1>, SialoSiteCount + 1> SialoData; // [site][visit]
    QString PatientNotes;

    friend bool operator==(const PatientRecord&, const PatientRecord&) = default;
};

enum class Paper { Perio, Sialo };

// A score-to-volume lookup table: rows 1..Rows, column 1 the volume in µL,
// column 2 the score for it. Row 0 is unused.
template <int Rows> struct LookupTable {
    std::array<float, Rows + 1> volume{};
    std::array<float, Rows + 1> score{};
    static constexpr int rows = Rows;
};

struct CalibrationState {
    bool PerioCalibrated = false;
    bool SialoCalibrated = false;
    std::array<float, 5> PerioCoefficients{}; // a0..a4
    std::array<float, 5> SialoCoefficients{}; // b0..b4
    std::array<float, 5> PerioCalScores{};    // 0.25 .. 1.25 µL
    std::array<float, 6> SialoCalScores{};    // 0.50 .. 3.00 µL
    // The coefficients as last read from or written to each calibration
    // file. A fit that was not saved changes only the coefficients above, so
    // the standard curve window can still show the curve the file holds.
    std::array<float, 5> PerioSavedCoefficients{};
    std::array<float, 5> SialoSavedCoefficients{};
    LookupTable<PerioTableRows> PerioTable;
    LookupTable<SialoTableRows> SialoTable;
};

// The one process-wide application state: the open patient's record, the
// flags that drive the main window, the folders, the colours, the hand-over
// values between windows and the calibration.
struct AppState {
    PatientRecord Patient;

    bool PatientOpen = false;
    bool PatientSaved = false;
    // Changes not yet saved. A plain value: what follows the record's
    // changes listens to the patient session (kit/PatientSession.h).
    bool PatientChanged = false;
    QString PatientFilePath;
    QString PatientFileTitle;

    std::uint8_t CurrentPerioVisit = 1;
    std::uint8_t CurrentSialoVisit = 1;

    QString CallerMarker;
    QString HelpPage;
    bool HelpFromSubWindow = false;
    bool TablesFromCharts = false;

    // Folders; AppDir, HelpDir and UserDataDir always end with the separator.
    QString AppDir;
    QString HelpDir;
    QString PatientDir;
    // True when the program keeps the files it writes in its own folder (a
    // folder of its own that its user may write in); false for an installed
    // program, which keeps its calibrations in the user's data folder
    // UserDataDir and its patient files under the user's documents folder.
    bool FilesBesideProgram = true;
    QString UserDataDir;
    // The starting folder of the export's save dialog: AppDir, or the user's
    // documents folder for an installed program.
    QString ExportDir;
    // Where reports and charts saved as PDF files start: "Reports" beside
    // the program, or "Quorvatex Reports" in the user's documents folder for
    // an installed program. Never the patient folder, whose files end in
    // ".pdf" too.
    QString ReportDir;
    // Where the copy of unsaved readings is kept until they are saved or
    // dropped (ends with the separator): "Recovery" beside the program, or
    // in the user's state folder for an installed program.
    QString RecoveryDir;

    QColor ColorRed;
    QColor ColorOrange;
    QColor ColorYellow;
    QColor ColorGreen;
    QColor ColorWhite;

    FixedText<3> FileTypeTag;

    CalibrationState Calibration;

    // The tooth and the sialo site whose entry window the views opened last.
    int SelectedTooth = 0;
    int SelectedSialoSite = 0;
};

// The application state of this process.
AppState& State();

// Sets the colours of the colour-code table.
void SetColors(AppState& state);

// Brings the record and the patient flags to the no-patient state. Leaves
// PatientFilePath, PatientFileTitle and CallerMarker alone.
void ClearPatientRecord(AppState& state);
// Close: the record and the flags back to the no-patient state; neither the
// closed patient's file path nor its title is kept.
void ClosePatient(AppState& state);

// The colour a colour code paints with: "1" green, "2" yellow, "3" orange,
// "4" red, "5" white, anything else buttonFace.
QColor ColorForCode(const AppState& state, QChar code, const QColor& buttonFace);

// Sets the application folders from the folder of the executable, for a
// program that keeps its files beside itself. SetFoldersForSystem
// (kit/AppFolders.h) decides where the files go on this system.
void SetFolders(AppState& state, const QString& executableDir);
