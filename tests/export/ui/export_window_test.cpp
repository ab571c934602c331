/*
 * Drives the export window by clicks and checks how its options lock one another, what the save
 * dialog is offered, which bytes land on disk and what the user is told when nothing can be
 * written. The fixture shows a main window with an open two-visit patient of whom only the perio
 * paper is calibrated. A test then calls open(), which sets the window pointer the other helpers
 * look their boxes up in. The answer to the save dialog has to be given before Export is clicked,
 * because the dialog is asked for during that click. A refused export leaves the window open,
 * while a written, cancelled or failed one closes it, and closed() tells the two apart.
 */
#include "../ExportFixtures.h"

#include "export/ExportText.h"
#include "export/qt/frmexport.h"
#include "help/qt/frmBrowser.h"
#include "kit/AppFolders.h"
#include "kit/AppState.h"
#include "kit/qt/WindowRegistry.h"
#include "shell/qt/frmMain.h"
#include "support/UiFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace exportfix;
using platform::Icon;

namespace {

// A file that cannot be opened gives a marker instead of empty bytes, so a missing export shows up
// as such in a failed comparison and is not mistaken for an empty file.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The order fixes the digits in the strings of enabled() and checked(): places three and four are
// volume and thickness, five and six are Actual and Average. "110011" therefore means that only
// volume and thickness are off.
const QStringList kPerio = {"ChkPerioinfo", "ChkPeriocomma", "ChkPeriouL", "ChkPerioum", "ChkActual", "ChkAverage"};
// Same layout as the perio list, but with a single score box in the fifth and last place.
const QStringList kSialo = {"ChkSialoinfo", "ChkSialocomma", "ChkSialoul", "ChkSialoum", "ChkSialo"};

class ExportWindow : public UiFixture {
protected:
    // The patient is put in place before the main window is loaded. The file title set here is
    // what the save dialog later proposes as its file name.
    void SetUp() override {
        UiFixture::SetUp();
        TwoVisitPatient(state);
        Calibrate(state, true, false);
        state.PatientOpen = true;
        state.PatientSaved = true;
        state.PatientFileTitle = QStringLiteral("Doe John");
        main = WindowRegistry::instance().load<frmMain>();
        main->show();
    }

    // Opens the window through the menu handler, as the program does, and fetches it from the
    // registry. The check here does not stop the test, so callers wrap the call in ASSERT_TRUE to
    // avoid going on with a null window. It may be called again after the window has closed, which
    // replaces the old pointer.
    frmexport* open() {
        main->mnuExport_Click();
        w = WindowRegistry::instance().find<frmexport>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    QCheckBox* box(const QString& name) { return find<QCheckBox>(w, name); }
    // Clicks a check box as the user does.
    void tick(const QString& name) { QTest::mouseClick(box(name), Qt::LeftButton, {}, QPoint(8, 8)); }
    // Asks the registry and leaves the stored pointer as it is, so once this returns true the box
    // helpers must not be used until open() has run again.
    bool closed() {
        flush();
        return WindowRegistry::instance().find<frmexport>() == nullptr;
    }
    // Which boxes are enabled, as a string of 1 and 0 in the order given.
    QString enabled(const QStringList& names) {
        QString s;
        for (const QString& n : names)
            s += box(n)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    QString checked(const QStringList& names) {
        QString s;
        for (const QString& n : names)
            s += box(n)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Expects exactly one message since the test began, no save dialog and a window that is still
    // open. The ASSERT leaves only this helper, not the calling test, and keeps messages[0] from
    // being read when there is none.
    void expectRefusal(const QString& text) {
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].text, text);
        EXPECT_EQ(ui->messages[0].title, QStringLiteral("Quorvatex Professional Export Error"));
        EXPECT_EQ(ui->messages[0].icon, Icon::Information);
        EXPECT_TRUE(ui->saveDialogs.empty());
        EXPECT_FALSE(closed());
        EXPECT_TRUE(main->isVisible());
    }

    frmMain* main = nullptr;
    // Null until open() is called.
    frmexport* w = nullptr;
};

} // namespace

TEST_F(ExportWindow, ControlsCaptionsAndTooltips) {
    ASSERT_TRUE(open());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvatex Professional - Export"));
    EXPECT_TRUE(w->windowFlags() & Qt::Tool); // not in the task bar
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(find<QGroupBox>(w, QStringLiteral("Perioframe"))->title(), QStringLiteral("Perio Export Options"));
    EXPECT_EQ(find<QGroupBox>(w, QStringLiteral("Sialoframe"))->title(), QStringLiteral("Sialo Export Options"));
    struct Row {
        const char* name;
        const char* caption;
        const char* tip;
    };
    // Captions and tips are compared exactly, including the double space in the sialo thickness
    // caption. The micro sign is outside ASCII, so these texts are read as UTF-8.
    const Row rows[] = {
        {"ChkPerioinfo", "Patient Information", "Click to Export Patient Info"},
        {"ChkPeriocomma", "Comma Delineated", "Click to Comma Delineate"},
        {"ChkPeriouL", "Volume in \u00b5L's", "Click to Export uL"},
        {"ChkPerioum", "Thickness in \u00b5m's", "Click to Export um"},
        {"ChkActual", "Actual Scores", "Click to Export Actual Scores"},
        {"ChkAverage", "Average Scores", "Click to Export Average Scores"},
        {"ChkSialoinfo", "Patient Information", "Click to Export Patient Info"},
        {"ChkSialocomma", "Comma Delineated", "Click to Comma Delineate"},
        {"ChkSialoul", "Volume in \u00b5L's", "Click to Export uL"},
        {"ChkSialoum", "Thickness  in \u00b5m's", "Click to Export um"},
        {"ChkSialo", "Sialo Scores", "Click to Export Sialo Scores"},
        {"Cmdexport", "Export", "Click to Begin Export"},
        {"CmdCancel", "Cancel", "Return to Menu Without Exporting"},
        {"cmdHelp", "Help", "Click for Export Help"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Looked up by the common base class, so one table serves check boxes and push buttons
        // alike.
        auto* b = find<QAbstractButton>(w, QString::fromLatin1(r.name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(r.tip));
        // The cast gives null for the three push buttons, so only the check boxes are tested for
        // starting unchecked.
        if (auto* c = qobject_cast<QCheckBox*>(b)) {
            EXPECT_FALSE(c->isChecked());
        }
    }
    EXPECT_TRUE(find<QPushButton>(w, QStringLiteral("Cmdexport"))->isDefault());
    EXPECT_NE(find<QLabel>(w, QStringLiteral("Image1")), nullptr);
    // Only the calibrated paper offers volumes and thicknesses.
    EXPECT_EQ(enabled(kPerio), QStringLiteral("111111"));
    EXPECT_EQ(enabled(kSialo), QStringLiteral("11001"));
}

TEST_F(ExportWindow, AverageLocksActualAndTheSialoSideUntilUnchecked) {
    ASSERT_TRUE(open());
    tick(QStringLiteral("ChkAverage"));
    EXPECT_EQ(checked(kPerio), QStringLiteral("000001"));
    // The zero in fifth place is Actual: the two score types exclude each other, while Average
    // itself stays enabled so that it can be unchecked.
    EXPECT_EQ(enabled(kPerio), QStringLiteral("111101"));
    EXPECT_EQ(enabled(kSialo), QStringLiteral("00000"));
    EXPECT_FALSE(find<QGroupBox>(w, QStringLiteral("Sialoframe"))->isEnabled());

    // A second perio option keeps the sialo side locked when Average goes.
    tick(QStringLiteral("ChkPeriocomma"));
    // The second click unchecks Average. Actual is free again at once, but the comma box still
    // holds the sialo side.
    tick(QStringLiteral("ChkAverage"));
    EXPECT_EQ(enabled(kPerio), QStringLiteral("111111"));
    EXPECT_EQ(enabled(kSialo), QStringLiteral("00000"));
    tick(QStringLiteral("ChkPeriocomma"));
    EXPECT_EQ(enabled(kSialo), QStringLiteral("11001")); // volume and thickness stay off: not calibrated
    EXPECT_TRUE(find<QGroupBox>(w, QStringLiteral("Sialoframe"))->isEnabled());

    // The lock also works the other way round: Actual disables Average, the last digit, until it
    // is unchecked.
    tick(QStringLiteral("ChkActual"));
    EXPECT_EQ(enabled(kPerio), QStringLiteral("111110"));
    tick(QStringLiteral("ChkActual"));
    EXPECT_EQ(enabled(kPerio), QStringLiteral("111111"));
}

TEST_F(ExportWindow, SialoOptionsCheckSialoScoresAndLockThePerioSide) {
    // Swaps the calibrated paper before the window opens, so here perio volume and thickness are
    // the boxes that stay off.
    Calibrate(state, false, true);
    ASSERT_TRUE(open());
    EXPECT_EQ(enabled(kPerio), QStringLiteral("110011"));
    tick(QStringLiteral("ChkSialoinfo"));
    // One click gives two checked boxes: patient information brings the scores with it.
    EXPECT_EQ(checked(kSialo), QStringLiteral("10001"));
    EXPECT_EQ(enabled(kPerio), QStringLiteral("000000"));
    // Information, volume and scores are now checked, "10101". Taking information away leaves
    // "00101", as volume holds the scores on.
    tick(QStringLiteral("ChkSialoul"));
    tick(QStringLiteral("ChkSialoinfo"));
    EXPECT_EQ(checked(kSialo), QStringLiteral("00101")); // volume still needs the scores
    tick(QStringLiteral("ChkSialoul"));
    EXPECT_EQ(checked(kSialo), QStringLiteral("00000")); // the last of the three unchecks them
    EXPECT_EQ(enabled(kPerio), QStringLiteral("110011"));

    // Comma alone does not check the scores; the scores alone lock the perio
    // side as any other sialo box.
    tick(QStringLiteral("ChkSialocomma"));
    EXPECT_EQ(checked(kSialo), QStringLiteral("01000"));
    EXPECT_EQ(enabled(kPerio), QStringLiteral("000000"));
    tick(QStringLiteral("ChkSialocomma"));
    tick(QStringLiteral("ChkSialo"));
    EXPECT_EQ(enabled(kPerio), QStringLiteral("000000"));
    tick(QStringLiteral("ChkSialo"));
    EXPECT_EQ(enabled(kPerio), QStringLiteral("110011"));
}

TEST_F(ExportWindow, NothingCheckedAsksForAnOption) {
    ASSERT_TRUE(open());
    // A widget reports focus only while its window is active, so the focus check at the end
    // depends on this wait.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, waits::kLongMs));
    click(w, QStringLiteral("Cmdexport"));
    expectRefusal(QStringLiteral("Must Export Something!\rPlease Select an Export Option."));
    EXPECT_TRUE(box(QStringLiteral("ChkPerioinfo"))->hasFocus());
}

TEST_F(ExportWindow, PerioInformationAloneAsksForAScoreType) {
    ASSERT_TRUE(open());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, waits::kLongMs));
    tick(QStringLiteral("ChkPerioinfo"));
    click(w, QStringLiteral("Cmdexport"));
    expectRefusal(QStringLiteral("Must Select A Quorvatex Score Type!"));
    // Patient information is not a score type, so the focus goes to the first box that would
    // satisfy the request.
    EXPECT_TRUE(box(QStringLiteral("ChkActual"))->hasFocus());
}

TEST_F(ExportWindow, SialoCommaAloneExportsTheSialoScoresCommaDelimited) {
    ASSERT_TRUE(open());
    tick(QStringLiteral("ChkSialocomma"));
    const QString path = appPath(QStringLiteral("Doe John.txt"));
    ui->pickFile(path);
    click(w, QStringLiteral("Cmdexport"));
    // Only the comma box was clicked, and that does not check the scores by itself, so it was the
    // export that checked them. The box is read before closed() is called.
    EXPECT_TRUE(box(QStringLiteral("ChkSialo"))->isChecked());

    ASSERT_EQ(ui->saveDialogs.size(), 1u);
    const platform::FileDialog& d = ui->saveDialogs[0];
    EXPECT_EQ(d.initialDir, state.AppDir);
    EXPECT_EQ(d.defaultExt, QStringLiteral("txt"));
    EXPECT_EQ(d.fileName, QStringLiteral("Doe John"));
    EXPECT_EQ(d.filter, QStringLiteral("Export Files (*.txt)|*.txt"));
    EXPECT_TRUE(d.overwritePrompt);
    EXPECT_TRUE(d.hideReadOnly);

    EXPECT_EQ(Contents(path), ExportBytes(state, {.paper = Paper::Sialo, .comma = true}));
    // A literal beginning, so that the test does not rest solely on ExportBytes, which also
    // supplies the expected bytes above.
    EXPECT_TRUE(Contents(path).startsWith("\"1\",\"01/11/27\",\"45\","));
    EXPECT_TRUE(ui->messages.empty()); // no message confirms the export
    EXPECT_TRUE(closed());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(ExportWindow, PerioOptionsGoIntoThePerioFile) {
    ASSERT_TRUE(open());
    for (const char* name : {"ChkPerioinfo", "ChkAverage", "ChkPeriouL", "ChkPerioum"})
        tick(QString::fromLatin1(name));
    const QString path = appPath(QStringLiteral("perio.txt"));
    ui->pickFile(path);
    click(w, QStringLiteral("Cmdexport"));
    EXPECT_EQ(Contents(path), ExportBytes(state, {.patientInfo = true, .volume = true, .thickness = true,
                                                  .average = true}));
    // Without the comma option the name is padded with blanks instead of being quoted and
    // separated.
    EXPECT_TRUE(Contents(path).startsWith("John          Doe"));
    EXPECT_TRUE(closed());
}

TEST_F(ExportWindow, TheSaveDialogStartsInAFolderThatIsThere) {
    // An installed program starts in the user's documents folder, made when
    // it is not there yet: the dialog would otherwise fall back to the
    // working folder, the application folder when the program was started
    // from it. A portable program starts in its own folder.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Only the path is formed here. The folder is deliberately not created, since making it is
    // what the installed case tests.
    const QString documents = home.filePath(QStringLiteral("Documents"));
    struct Case {
        const char* name;
        bool installed;
        QString folder;
    } cases[] = {
        {"portable: beside the program", false, state.AppDir},
        {"installed: in the user's documents", true, documents + QLatin1Char('/')},
    };
    // The portable case has to come first, because SetFolders changes the shared state and nothing
    // sets it back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.installed)
            SetFolders(state, appDir.path(), false,
                       UserFolders{home.filePath(QStringLiteral("data")), documents});
        // Checks the starting point: the program's folder is there and the documents folder is
        // not. If it already existed, the later check would prove nothing.
        ASSERT_EQ(QFileInfo(c.folder).isDir(), !c.installed);
        ui->saveDialogs.clear();
        ASSERT_TRUE(open());
        tick(QStringLiteral("ChkSialocomma"));
        const QString path = c.folder + QStringLiteral("Doe John.txt");
        ui->pickFile(path);
        click(w, QStringLiteral("Cmdexport"));
        ASSERT_EQ(ui->saveDialogs.size(), 1u);
        EXPECT_EQ(ui->saveDialogs[0].initialDir, c.folder);
        EXPECT_TRUE(QFileInfo(c.folder).isDir());
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_TRUE(closed());
    }
}

TEST_F(ExportWindow, CancelledDialogAndCancelWriteNothingAndClose) {
    const QString earlier = appPath(QStringLiteral("Doe John.txt"));
    ASSERT_TRUE(open());
    tick(QStringLiteral("ChkActual"));
    ui->cancelFile();
    click(w, QStringLiteral("Cmdexport"));
    // Cancelling the save dialog closes the export window too; it does not lead back to the
    // options.
    EXPECT_TRUE(closed());
    EXPECT_FALSE(QFile::exists(earlier));
    EXPECT_TRUE(main->isVisible());

    ASSERT_TRUE(open());
    tick(QStringLiteral("ChkActual"));
    click(w, QStringLiteral("CmdCancel"));
    EXPECT_TRUE(closed());
    // Still the one dialog from the first half, so the Cancel button asked for no file.
    EXPECT_TRUE(ui->saveDialogs.size() == 1u);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(ExportWindow, AFileThatCannotBeWrittenIsReportedAndLeftAsItWas) {
    // A folder that does not exist, and a file whose place is taken by a
    // folder: neither can be written, and nothing partial is left.
    const QString missing = appPath(QStringLiteral("no such folder/Doe John.txt"));
    const QString folder = appPath(QStringLiteral("Help"));
    for (const QString& path : {missing, folder}) {
        SCOPED_TRACE(path.toStdString());
        // Messages pile up over the rounds, and each round counts exactly one.
        ui->messages.clear();
        ASSERT_TRUE(open());
        tick(QStringLiteral("ChkActual"));
        ui->pickFile(path);
        click(w, QStringLiteral("Cmdexport"));
        ASSERT_EQ(ui->messages.size(), 1u);
        const platform::Message& m = ui->messages[0];
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("The export file \"") + path +
                                      QStringLiteral("\" could not be written:\r\n")))
            << m.text.toStdString();
        // Splitting at the line ends gives the heading as part 0 and the reason as part 1. The
        // reason's wording is left open; it just must not be blank.
        const QString reason = m.text.section(QStringLiteral("\r\n"), 1, 1);
        EXPECT_FALSE(reason.trimmed().isEmpty());
        EXPECT_TRUE(m.text.endsWith(QStringLiteral("\r\nNothing was exported.")));
        EXPECT_EQ(m.title, QStringLiteral("Quorvatex Professional Export Error"));
        EXPECT_EQ(m.icon, Icon::Exclamation);
        // Unlike a refused option, a failed write closes the window.
        EXPECT_TRUE(closed());
    }
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would be
    // found. Folders are not listed, so Help does not count.
    const QStringList left = QDir(state.AppDir).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

TEST_F(ExportWindow, HelpOpensItsPageAndClosingGoesBackToTheMainWindow) {
    ASSERT_TRUE(open());
    click(w, QStringLiteral("cmdHelp"));
    EXPECT_EQ(state.HelpPage, QStringLiteral("017.htm"));
    EXPECT_TRUE(state.HelpFromSubWindow);
    EXPECT_NE(WindowRegistry::instance().find<frmBrowser>(), nullptr);
    // Hidden first, so that its being visible at the end shows that closing the export window
    // brought it back.
    main->hide();
    w->close();
    EXPECT_TRUE(closed());
    EXPECT_FALSE(state.HelpFromSubWindow);
    EXPECT_TRUE(main->isVisible());
}
