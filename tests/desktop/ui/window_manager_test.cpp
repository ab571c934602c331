#include "conversion/qt/frmSialoAll.h"
#include "conversion/qt/frmSialoOne.h"
#include "conversion/qt/frmVolume.h"
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSaliva.h"
#include "entry/qt/frmSialoView.h"
#include "entry/qt/frmTooth.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/Readings.h"
#include "patient/qt/frmNotes.h"
#include "platform/Services.h"
#include "platform/qt/QtServices.h"
#include "reports/qt/frmVolPrint.h"
#include "shell/qt/frmMain.h"
#include "support/Typist.h"
#include "support/UiFixture.h"
#include "support/Waits.h"
#include "tables/qt/frmTables.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

// Focus and activation as a window manager hands them out: these tests run on
// a private X server with openbox (see tests/CMakeLists.txt), with the real
// message boxes and file dialogs, answered as a user would answer them.
namespace {

// Answers each real box or dialog once it is up: a message box by answer(text)
// (Yes or No), the save dialog with the file it proposes.
class Answerer : public QObject {
public:
    explicit Answerer(std::function<QMessageBox::StandardButton(const QString&)> answer)
        : answer_(std::move(answer)) {
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, [this] { poke(); });
        timer_.start();
    }
    QStringList seen; // texts of the boxes, titles of the dialogs
    QString saved;    // the file the save dialog was accepted with

private:
    void poke() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == last_)
            return;
        last_ = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << box->text();
            if (QAbstractButton* b = box->button(answer_(box->text())))
                QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
            else if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                QMetaObject::invokeMethod(ok, "click", Qt::QueuedConnection);
        } else if (auto* dlg = qobject_cast<QFileDialog*>(modal)) {
            seen << dlg->windowTitle();
            saved = dlg->selectedFiles().value(0);
            QMetaObject::invokeMethod(dlg, "accept", Qt::QueuedConnection);
        }
    }
    std::function<QMessageBox::StandardButton(const QString&)> answer_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

class WindowManager : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a real X display with a window manager (ctest starts one)";
        main = showMainWithPatient();
        patient()
            .easyCalibration()
            .perioVisits(1)
            .sialoVisits(1)
            .perioDate(1, QStringLiteral("1/1/27"))
            .sialoDate(1, QStringLiteral("1/1/27"))
            .site(8, 1, 1, QStringLiteral("45"))
            .sialoSite(3, 1, u'3', 60);
        // The real dialogs and the real print service; no printer is set up.
        platform::install(std::make_unique<platform::QtUi>());
        platform::install(std::make_unique<platform::QtPrinterService>());
        main->mnuTables_Click();
        tables = find<frmTables>();
        ASSERT_NE(tables, nullptr);
        ASSERT_TRUE(active(tables));
    }
    void TearDown() override {
        // The fixture's own script for its end.
        auto u = std::make_unique<ScriptedUi>();
        ui = u.get();
        platform::install(std::move(u));
        UiFixture::TearDown();
    }

    // Waits (generously: a busy machine is slow, never wrong) until window
    // is the window the window manager made active.
    [[nodiscard]] static bool active(QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, waits::kLongMs);
    }
    static std::string activeName() {
        QWidget* w = QApplication::activeWindow();
        return w ? w->objectName().toStdString() : std::string("(none)");
    }
    // Clicks the button named name of window as the user would.
    static void press(QWidget* window, const char* name) {
        QTest::mouseClick(find<QWidget>(window, QString::fromLatin1(name)), Qt::LeftButton);
    }

    frmMain* main = nullptr;
    frmTables* tables = nullptr;
};

QMessageBox::StandardButton yes(const QString&) {
    return QMessageBox::Yes;
}
QMessageBox::StandardButton noPrinterNo(const QString& text) {
    return text.startsWith(QStringLiteral("No printer")) ? QMessageBox::No : QMessageBox::Yes;
}

} // namespace

// A report saved as a PDF file from the print choice of the perio conversion
// view, or not saved after No to the no-printer question: the print choice is
// active again, in front, and the next key goes to it.
TEST_F(WindowManager, ThePrintChoiceIsActiveAgainAfterItsReportWasSavedOrNot) {
    const struct {
        const char* name;
        QMessageBox::StandardButton (*answer)(const QString&);
        bool saved;
    } cases[] = {{"saved as PDF", yes, true}, {"No to the no-printer question", noPrinterNo, false}};
    tables->CmdPerio_Click();
    auto* volume = find<frmVolume>();
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(active(volume));
    volume->Cmdprint_Click();
    auto* choice = find<frmVolPrint>();
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(active(choice));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answerer answerer(c.answer);
        press(choice, "CmdActual");
        EXPECT_TRUE(active(choice)) << "active: " << activeName();
        EXPECT_GE(answerer.seen.size(), 2) << answerer.seen.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(!answerer.saved.isEmpty() && QFileInfo::exists(answerer.saved), c.saved);
        if (!answerer.saved.isEmpty())
            QFile::remove(answerer.saved);
    }
}

TEST_F(WindowManager, TheSialoConversionTableIsActiveAgainAfterItsReportWasSaved) {
    tables->CmdSialoConv_Click();
    auto* sialo = find<frmSialoAll>();
    ASSERT_NE(sialo, nullptr);
    ASSERT_TRUE(active(sialo));
    Answerer answerer(yes);
    press(sialo, "Cmdprint");
    EXPECT_TRUE(active(sialo)) << "active: " << activeName();
    EXPECT_TRUE(QFileInfo::exists(answerer.saved)) << answerer.seen.join(QStringLiteral(" | ")).toStdString();
}

// Closing the score tables takes along what they opened: nothing of theirs
// is left floating over the main window, which is active.
TEST_F(WindowManager, NothingIsLeftBehindWhenTheScoreTablesClose) {
    tables->CmdSialoConv_Click();
    QPointer<QWidget> sialo = find<frmSialoAll>();
    tables->CmdPerio_Click();
    auto* volume = find<frmVolume>();
    ASSERT_TRUE(sialo && volume);
    volume->Cmdprint_Click();
    QPointer<QWidget> choice = find<frmVolPrint>();
    QPointer<QWidget> conversions = volume;
    ASSERT_TRUE(active(choice));
    ASSERT_TRUE(activate(tables));
    press(tables, "CmdDone");
    EXPECT_TRUE(active(main)) << "active: " << activeName();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sialo.isNull());
    EXPECT_TRUE(conversions.isNull());
    EXPECT_TRUE(choice.isNull());
}

// Cancel at a window's question about its typed input: the command stops,
// and the window that asked is active again for the next key, whichever
// window the command came from.
TEST_F(WindowManager, TheWindowThatAskedIsActiveAgainAfterCancel) {
    const struct {
        const char* name;
        std::function<QWidget*()> type; // opens the window and types into it
    } rows[] = {
        {"a tooth's scores",
         [this]() -> QWidget* {
             main->mnuPerio_Click();
             QTest::mouseClick(find<QWidget>(find<frmDataView>(), QStringLiteral("color_8")), Qt::LeftButton);
             auto* tooth = find<frmTooth>();
             if (tooth)
                 find<QLineEdit>(tooth, QStringLiteral("vals_1"))->setText(QStringLiteral("150"));
             return tooth;
         }},
        {"a sialo site's score",
         [this]() -> QWidget* {
             main->mnuSialo_Click();
             QTest::mouseClick(find<QWidget>(find<frmSialoView>(), QStringLiteral("color_3")),
                               Qt::LeftButton);
             auto* saliva = find<frmSaliva>();
             if (saliva)
                 find<QLineEdit>(saliva, QStringLiteral("txtsaliva"))->setText(QStringLiteral("150"));
             return saliva;
         }},
        {"notes",
         [this]() -> QWidget* {
             main->mnuNotes_Click();
             auto* notes = find<frmNotes>();
             if (notes)
                 notes->editor()->setPlainText(QStringLiteral("typed"));
             return notes;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* window = row.type();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(active(window));
        // The command comes from the main window, in front for it.
        ASSERT_TRUE(activate(main));
        Answerer answerer([](const QString&) { return QMessageBox::Cancel; });
        main->mnuClose_Click();
        EXPECT_TRUE(state.PatientOpen);
        EXPECT_EQ(answerer.seen.size(), 1) << answerer.seen.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(active(window)) << "active: " << activeName();
        window->hide();
        UnloadAllWindows();
        main = showMainWithPatient();
    }
}

// The title bar shows the program's icon, not the window manager's generic
// one: the window manager takes it from each window's _NET_WM_ICON.
TEST_F(WindowManager, TheTitleBarsShowTheProgramsIcon) {
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        GTEST_SKIP() << "xprop (x11-utils) is not installed";
    for (QWidget* window : {static_cast<QWidget*>(main), static_cast<QWidget*>(tables)}) {
        SCOPED_TRACE(window->objectName().toStdString());
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                              QStringLiteral("_NET_WM_ICON")});
        ASSERT_TRUE(xprop.waitForFinished(20000));
        const QString said = QString::fromLocal8Bit(xprop.readAllStandardOutput());
        EXPECT_TRUE(said.startsWith(QStringLiteral("_NET_WM_ICON(CARDINAL) =")))
            << said.left(200).toStdString();
        for (const int size : {16, 32, 48})
            EXPECT_TRUE(said.contains(QStringLiteral("Icon (%1 x %1)").arg(size))) << size;
        // No large sizes: the window manager reads every size a window has.
        for (const int size : {64, 128, 256})
            EXPECT_FALSE(said.contains(QStringLiteral("Icon (%1 x %1)").arg(size))) << size;
    }
}

namespace {

// Typing through the sample views while the window manager hands the
// keyboard from window to window: the scripted message boxes of the other
// window tests, the real activation.
class TypingOnTheDesktop : public UiFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a real X display with a window manager (ctest starts one)";
        patient()
            .perioVisits(1)
            .sialoVisits(1)
            .perioDate(1, QStringLiteral("1/1/27"))
            .sialoDate(1, QStringLiteral("1/1/27"));
        main = showMainWithPatient();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == main; }, waits::kLongMs));
    }
    // The loaded window of class T once the window manager made it active.
    template <class T> static T* activeWindowOf() {
        T* w = nullptr;
        const bool up = QTest::qWaitFor(
            [&w] {
                w = WindowRegistry::instance().find<T>();
                return w && w->isVisible() && QApplication::activeWindow() == w;
            },
            waits::kLongMs);
        return up ? w : nullptr;
    }

    frmMain* main = nullptr;
};

int ScoreFor(int t, int k) {
    return (t * 11 + k * 17) % 200 + 1;
}

} // namespace

// The first teeth of a blank visit typed on their check boxes, Ctrl+Enter
// from tooth to tooth, without waiting for anything between keys: each key
// goes where the keyboard is at that moment, so a key that reached a window
// before the window manager handed the keyboard on would be lost, and the
// score with it.
TEST_P(TypingOnTheDesktop, TeethTypedOneAfterAnotherKeepEveryScore) {
    Typist typist(GetParam());
    main->mnuPerio_Click();
    ASSERT_NE(activeWindowOf<frmDataView>(), nullptr);
    typist.key(Qt::Key_Return);
    ASSERT_NE(activeWindowOf<frmTooth>(), nullptr);
    const std::vector<int> route = {8, 7, 6, 5}; // the mouth view's route from its first tooth
    for (std::size_t n = 0; n < route.size(); ++n) {
        for (int k = 1; k <= SitesPerTooth; ++k) {
            typist.type(QString::number(ScoreFor(route[n], k)));
            if (k < SitesPerTooth)
                typist.key(Qt::Key_Tab);
        }
        typist.key(Qt::Key_Return, n + 1 < route.size() ? Qt::ControlModifier : Qt::NoModifier);
    }
    ASSERT_NE(activeWindowOf<frmDataView>(), nullptr);
    for (const int t : route)
        for (int k = 1; k <= SitesPerTooth; ++k)
            EXPECT_EQ(WholeScore(PerioSiteField(state.Patient.PerioData[t][1], k)), ScoreFor(t, k))
                << "tooth " << t << " site " << k;
}

INSTANTIATE_TEST_SUITE_P(Pauses, TypingOnTheDesktop, testing::Values(0, 30),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "msBetweenKeys";
                         });
