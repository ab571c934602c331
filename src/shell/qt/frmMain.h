#pragma once

#include "kit/qt/Navigator.h"

#include <QDateTime>
#include <functional>
#include <QHash>
#include <QMainWindow>

class QAction;
class QLabel;
class QTimer;

// The hub of the program: menus, toolbar and status bar, with a read-only
// summary of the open patient between them.
class frmMain : public QMainWindow, public Navigator::MainCommands {
    Q_OBJECT
public:
    using Enabling = Navigator::Enabling;

    frmMain();

    // Enables menus and toolbar keys for one of the three patient states.
    void ApplyEnabling(Enabling set) override;
    // "Quorvatex Professional - " + PatientFileTitle.
    void SetPatientCaption() override;
    // Unloads the main window (and so the program) without asking anything.
    void Terminate() override;
    // The desktop session is ending: with unsaved changes, asks the Exit
    // question; false when the user wants to keep the program running.
    static bool QueryEndSession();

    // Whole intervals between two times; only "s" (seconds) is used. Counts
    // across midnight without going negative.
    static int Time_Expired(const QString& interval, const QDateTime& first, const QDateTime& second);

    // The load: centring, enabling, calibrations, the splash wait. pump lets
    // pending events run during the wait.
    void Form_Load(const std::function<void()>& pump);

    // Once loaded: offers back the unsaved readings a run that did not end
    // properly kept, and opens them when the user wants them.
    void OfferUnsavedReadings();
    // Shows in the status bar that the copy of unsaved readings could not be
    // written (text), or, with an empty text, the plain status again.
    void ShowRecoveryTrouble(const QString& text);

    // Opens the patient file at path as File, Open opens the one it chose
    // (the file named on the command line, or dropped on the window): the
    // open patient is answered for first, as by Close.
    void OpenPatientFile(const QString& path);

    // Commands (menu item and toolbar key).
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuClose_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuExport_Click();
    void mnuPrint_Click();
    void mnuExit_Click();
    void mnuInfo_Click();
    void mnuNotes_Click();
    void mnuPerio_Click();
    void mnuSialo_Click();
    void mnuCharts_Click();
    void mnuTables_Click();
    void mnuWeb_Click();
    void mnuCalc_Click();
    void mnuCalibrate_Click();
    void mnuContents_Click();
    void mnuAbout_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void setCommandEnabled(const QString& key, bool enabled);
    void Form_Unload();
    // Caption, enabling and summary follow the patient session.
    void followSession();
    // The Close flow: typed input answered for, unsaved changes offered for
    // saving, the question, then the patient closed. True when no patient is
    // open any more (or none was); false when the user kept it.
    bool endPatient();
    // The Exit question; true unless answered No.
    static bool confirmDiscard();
    // The questions before the program ends: typed input answered for, then
    // unsaved changes offered for saving (declined: the Exit question); with
    // no changes, the Exit question only when askWithoutChanges. False keeps
    // the program running.
    static bool offerToSaveBeforeEnd(bool askWithoutChanges);

    // Shows the open patient's summary in the window's middle (nothing when
    // no patient is open).
    void refreshSummary();

    QHash<QString, QAction*> menus_;
    QHash<QString, QAction*> tools_;
    QLabel* summary_ = nullptr;
    bool unloading_ = false;
    bool exitConfirmed_ = false;
};
