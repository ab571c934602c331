/*
 * Drives the sialo entry window and the two visit views with synthetic mouse and key events,
 * checking how a bad score is refused and which button Enter works. The fixture fills the shared
 * state and opens the view through the main window's menu; the tests then act on widgets found by
 * object name and read the outcome from the state, the messages and the keyboard focus. Messages
 * are seen either through the scripted Ui, which records them, or through real boxes that a timer
 * answers. Windows are made active before keys are sent, since Qt reports a focus widget only for
 * the active window.
 */
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSaliva.h"
#include "entry/qt/frmSialoView.h"
#include "kit/AppState.h"
#include "kit/qt/WindowRegistry.h"
#include "platform/qt/QtServices.h"
#include "shell/qt/frmMain.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The sialo entry window opened as the user opens it: main window, Sialo
// Samples, a click on a site of a dated visit.
class SialoEntry : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        state.PatientOpen = true;
        state.PatientFileTitle = QStringLiteral("Doe John");
        state.Patient.SialoDates[1] = QStringLiteral("1/11/02");
        main = WindowRegistry::instance().load<frmMain>();
        main->show();
        main->mnuSialo_Click();
        view = WindowRegistry::instance().find<frmSialoView>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use view
        // without a check.
        ASSERT_NE(view, nullptr);
    }
    // Returns null when the click opened no window. The checks are EXPECT because ASSERT needs a
    // function that returns void.
    frmSaliva* clickSite(int site) {
        QTest::mouseClick(find<QLabel>(view, QStringLiteral("color_%1").arg(site)), Qt::LeftButton);
        auto* w = WindowRegistry::instance().find<frmSaliva>();
        EXPECT_NE(w, nullptr);
        if (w) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w, waits::kLongMs));
        }
        return w;
    }
    frmMain* main = nullptr;
    frmSialoView* view = nullptr;
};

TEST_F(SialoEntry, AValueAbove200IsARangeFaultWhateverItsLength) {
    state.Patient.SialoData[5][1] = QStringLiteral(" 454");
    frmSaliva* w = clickSite(5);
    auto* box = find<QLineEdit>(w, QStringLiteral("txtsaliva"));
    const QString range = QStringLiteral("Saliva Scores Cannot Exceed 200!\rPlease Try Again");
    const QString length = QStringLiteral("Too Many Characters\r\nLength Cannot Exceed 3!");
    // Range is judged before length: "1234" and "0201" break both rules and get the range message.
    // "0045" is 45 and "0200" is exactly 200, both allowed values, so only their four characters
    // are at fault.
    const std::pair<const char*, QString> rows[] = {
        {"1234", range}, {"0201", range}, {"201", range}, {"0045", length}, {"0200", length},
    };
    for (const auto& [typed, message] : rows) {
        SCOPED_TRACE(typed);
        // Emptied for each row, so that the count of one below covers this row's message alone.
        ui->messages.clear();
        box->setFocus();
        box->setText(QString::fromLatin1(typed));
        QTest::keyClick(box, Qt::Key_Tab); // leave the box
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].text, message);
        EXPECT_EQ(QApplication::focusWidget(), box);
        // The record still holds what was set before the window opened, so the refused text never
        // reached it.
        EXPECT_EQ(state.Patient.SialoData[5][1].text(), QStringLiteral(" 454"));
    }
}

// The real message boxes for one test; the scripted ones come back after it.
class RealMessageBoxes {
public:
    explicit RealMessageBoxes(ScriptedUi*& scripted) : scripted_(scripted) {
        platform::install(std::unique_ptr<platform::Ui>(new platform::QtUi));
    }
    ~RealMessageBoxes() {
        auto back = std::make_unique<ScriptedUi>();
        // The pointer is taken before the move, which leaves back null. It is a new ScriptedUi, so
        // messages recorded by the earlier one are not in it.
        scripted_ = back.get();
        platform::install(std::move(back));
    }
    // Answers the next message box with Enter, as the user does, noting the
    // window it belongs to and its text.
    void pressEnterOnNextBox() {
        // Must be called before the key that raises the box: the box runs its own event loop
        // inside that key press, and the timer fires there. With no box up yet it tries again 20
        // ms later. The callback uses this object, which must outlive it.
        QTimer::singleShot(20, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                pressEnterOnNextBox();
                return;
            }
            // Read before Enter closes the box.
            owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            text = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
    }
    QPointer<QWidget> owner;
    QString text;

private:
    ScriptedUi*& scripted_;
};

TEST_F(SialoEntry, ARefusedEntryBringsTheFocusBackToTheBox) {
    RealMessageBoxes boxes(ui);
    frmSaliva* w = clickSite(4);
    auto* box = find<QLineEdit>(w, QStringLiteral("txtsaliva"));
    box->setFocus();
    box->setText(QStringLiteral("1234"));
    boxes.pressEnterOnNextBox();
    QTest::keyClick(box, Qt::Key_Tab); // leave the box: the message, then back
    EXPECT_EQ(boxes.text, QStringLiteral("Saliva Scores Cannot Exceed 200!\nPlease Try Again"));
    EXPECT_EQ(boxes.owner, w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w, waits::kLongMs));
    EXPECT_EQ(QApplication::activeWindow(), w);
    EXPECT_EQ(QApplication::focusWidget(), box);
    // Typing goes into the box again.
    box->selectAll();
    // Sent to whichever widget has the focus, not to box directly, so the text shows where a
    // user's typing would land. The selection makes "77" replace "1234".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("77"));
    EXPECT_EQ(box->text(), QStringLiteral("77"));
}

TEST_F(SialoEntry, EnterOnAFocusedButtonOfTheViewsWorksThatButton) {
    // Enter elsewhere in the view works the default button, Chart.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view, waits::kLongMs));
    auto* autoFill = find<QWidget>(view, QStringLiteral("AutoFill"));
    autoFill->setFocus();
    QTest::keyClick(autoFill, Qt::Key_Return);
    EXPECT_EQ(state.CallerMarker, QStringLiteral("SIALOVIEW"));
    // Cleared so that the later checks for an empty marker show that Chart did not run again.
    state.CallerMarker.clear();

    auto* add = find<QPushButton>(view, QStringLiteral("cmdaddvisit"));
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    // One added visit makes two; the empty marker shows that Enter did not also work the default
    // button.
    EXPECT_EQ(state.Patient.SialoVisitCount, 2);
    EXPECT_TRUE(state.CallerMarker.isEmpty());

    auto* done = find<QPushButton>(view, QStringLiteral("cmdDone"));
    done->setFocus();
    QTest::keyClick(done, Qt::Key_Return);
    flush();
    EXPECT_EQ(WindowRegistry::instance().find<frmSialoView>(), nullptr);
    EXPECT_TRUE(state.CallerMarker.isEmpty());

    // The mouth view alike.
    main->mnuPerio_Click();
    auto* perio = WindowRegistry::instance().find<frmDataView>();
    ASSERT_NE(perio, nullptr);
    perio->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(perio, waits::kLongMs));
    // This view's button is named "cmdone", unlike "cmdDone" in the sialo view.
    auto* perioDone = find<QPushButton>(perio, QStringLiteral("cmdone"));
    perioDone->setFocus();
    QTest::keyClick(perioDone, Qt::Key_Return);
    flush();
    EXPECT_EQ(WindowRegistry::instance().find<frmDataView>(), nullptr);
    EXPECT_TRUE(state.CallerMarker.isEmpty());
}
