#include "entry/SampleEntry.h"
#include "entry/qt/frmCalendar.h"
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSaliva.h"
#include "entry/qt/frmSialoView.h"
#include "entry/qt/frmTooth.h"
#include "kit/AppState.h"
#include "kit/qt/WindowRegistry.h"
#include "shell/qt/frmMain.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using platform::Answer;

// A whole visit entered with the keyboard alone: every key goes to the
// control that has the focus, as a person's typing does.
class KeyboardVisit : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        main = showMainWithPatient();
        ASSERT_TRUE(activate(main));
    }

    // The control with the focus in the active window (waits for a window
    // that is being activated).
    static QWidget* focused() {
        settle();
        (void)QTest::qWaitFor([] { return QApplication::activeWindow() && QApplication::focusWidget(); },
                              waits::kLongMs);
        return QApplication::focusWidget();
    }
    static QString focusedName() {
        QWidget* w = focused();
        return w ? w->objectName() : QStringLiteral("(none)");
    }
    // Presses key where the focus is.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* w = focused();
        ASSERT_NE(w, nullptr) << "no focus for key " << key;
        QTest::keyClick(w, key, modifiers);
        settle();
    }
    // Types text where the focus is.
    static void type(const QString& text) {
        QWidget* w = focused();
        ASSERT_NE(w, nullptr) << "no focus for " << text.toStdString();
        QTest::keyClicks(w, text);
        settle();
    }
    // Presses key n times.
    static void repeat(Qt::Key key, int n) {
        for (int i = 0; i < n; ++i)
            press(key);
    }
    // The box (tooth or site) that has the focus in view, 0 when none.
    static int focusedBox(QWidget* view, int boxes) {
        QWidget* w = focused();
        for (int b = 1; b <= boxes; ++b)
            if (w == view->findChild<QWidget*>(QStringLiteral("color_%1").arg(b)))
                return b;
        return 0;
    }

    frmMain* main = nullptr;
};

TEST_F(KeyboardVisit, APerioVisitOfSeveralTeethByKeysAlone) {
    main->mnuPerio_Click();
    auto* view = find<frmDataView>();
    ASSERT_NE(view, nullptr);
    // The view opens with the focus on the first tooth in mouth order: the
    // far end of quadrant I, upper left.
    EXPECT_EQ(focusedBox(view, ToothCount), 8);

    // Enter on a tooth of the undated visit offers the calendar; Enter on the
    // calendar stores today.
    ui->answer(Answer::Yes);
    press(Qt::Key_Return);
    ASSERT_NE(find<frmCalendar>(), nullptr);
    press(Qt::Key_Return);
    EXPECT_EQ(find<frmCalendar>(), nullptr);
    EXPECT_FALSE(state.Patient.PerioDates[1].isBlank());
    EXPECT_EQ(focusedBox(view, ToothCount), 8) << focusedName().toStdString();

    // Tooth 8: sites 1 and 3. The first check box has the focus; Tab goes
    // check box, its score box, the next check box.
    press(Qt::Key_Return);
    frmTooth* tooth = find<frmTooth>();
    ASSERT_NE(tooth, nullptr);
    EXPECT_EQ(focusedName(), QStringLiteral("Check_1"));
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("vals_1"));
    type(QStringLiteral("35"));
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("Check_2"));
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("Check_3")); // no box for an unselected site
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("vals_3"));
    type(QStringLiteral("120"));
    press(Qt::Key_Return);
    EXPECT_EQ(find<frmTooth>(), nullptr);
    EXPECT_EQ(focusedBox(view, ToothCount), 8);

    // Tooth 7, one arrow away: site 2 only, Enter from the check box after
    // typing.
    press(Qt::Key_Right);
    EXPECT_EQ(focusedBox(view, ToothCount), 7);
    press(Qt::Key_Space);
    ASSERT_NE(find<frmTooth>(), nullptr);
    press(Qt::Key_Tab); // past the hidden score box of site 1
    EXPECT_EQ(focusedName(), QStringLiteral("Check_2"));
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    type(QStringLiteral("7"));
    press(Qt::Key_Tab); // to check box 3
    press(Qt::Key_Return);
    EXPECT_EQ(find<frmTooth>(), nullptr);
    EXPECT_EQ(focusedBox(view, ToothCount), 7);

    // Tooth 9, across the midline: opened and left with Escape, nothing
    // written.
    repeat(Qt::Key_Right, 7);
    EXPECT_EQ(focusedBox(view, ToothCount), 9);
    press(Qt::Key_Return);
    ASSERT_NE(find<frmTooth>(), nullptr);
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    type(QStringLiteral("99"));
    press(Qt::Key_Escape);
    EXPECT_EQ(find<frmTooth>(), nullptr);
    EXPECT_EQ(focusedBox(view, ToothCount), 9);

    // Left walks back; from the first tooth it goes round to the last.
    repeat(Qt::Key_Left, 9);
    EXPECT_EQ(focusedBox(view, ToothCount), 32);
    press(Qt::Key_Down);
    EXPECT_EQ(focusedBox(view, ToothCount), 8);
    press(Qt::Key_Up);
    EXPECT_EQ(focusedBox(view, ToothCount), 32);

    // Flags, colour code, then six scores of four characters each.
    EXPECT_EQ(state.Patient.PerioData[8][1].text(),
              QStringLiteral("1010002") + QStringLiteral("35  ") + QStringLiteral("    ") +
                  QStringLiteral("120 ") + QString(12, u' '));
    EXPECT_EQ(state.Patient.PerioData[7][1].text(),
              QStringLiteral("0100001") + QStringLiteral("    ") + QStringLiteral("7   ") + QString(16, u' '));
    EXPECT_EQ(state.Patient.PerioData[9][1].text(), QString(31, u' '));
    EXPECT_TRUE(state.PatientChanged);
}

TEST_F(KeyboardVisit, PageUpAndPageDownStepTheVisits) {
    state.Patient.PerioVisitCount = 3;
    state.Patient.SialoVisitCount = 2;
    main->mnuPerio_Click();
    auto* perio = find<frmDataView>();
    ASSERT_NE(perio, nullptr);
    focused();
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_PageUp, 2}, {Qt::Key_PageUp, 3}, {Qt::Key_PageUp, 3},
                                             {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 1},
                                             {Qt::Key_PageDown, 1}};
    for (const auto& [key, visit] : steps) {
        press(key);
        EXPECT_EQ(text(perio, QStringLiteral("visit")), QStringLiteral("Visit %1").arg(visit));
    }
    main->mnuSialo_Click();
    auto* sialo = find<frmSialoView>();
    ASSERT_NE(sialo, nullptr);
    focused();
    press(Qt::Key_PageUp);
    EXPECT_EQ(text(sialo, QStringLiteral("Sialovisit")), QStringLiteral("Visit 2"));
    press(Qt::Key_PageDown);
    EXPECT_EQ(text(sialo, QStringLiteral("Sialovisit")), QStringLiteral("Visit 1"));
}

TEST_F(KeyboardVisit, ASialoVisitByKeysAlone) {
    state.Patient.SialoDates[1] = QStringLiteral("1/11/02");
    main->mnuSialo_Click();
    auto* view = find<frmSialoView>();
    ASSERT_NE(view, nullptr);
    // Mouth order: the upper lip first (11, 12), then down the mouth, the
    // tongue last.
    EXPECT_EQ(focusedBox(view, SialoSiteCount), 11);

    struct Entry {
        int rights; // arrow presses from the site before
        int site;
        const char* typed;
        Qt::Key closeBy;
    };
    const Entry entries[] = {
        {0, 11, "145", Qt::Key_Return},
        {1, 12, "30", Qt::Key_Return},
        {2, 4, "7", Qt::Key_Return},
        {1, 1, "88", Qt::Key_Escape}, // Escape is Cancel: the box was never left
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.site);
        repeat(Qt::Key_Right, e.rights);
        ASSERT_EQ(focusedBox(view, SialoSiteCount), e.site);
        press(e.site % 2 ? Qt::Key_Return : Qt::Key_Space);
        ASSERT_NE(find<frmSaliva>(), nullptr);
        EXPECT_EQ(focusedName(), QStringLiteral("txtsaliva"));
        type(QString::fromLatin1(e.typed));
        press(e.closeBy);
        EXPECT_EQ(find<frmSaliva>(), nullptr);
        EXPECT_EQ(focusedBox(view, SialoSiteCount), e.site);
    }
    EXPECT_EQ(state.Patient.SialoData[11][1].text(), QStringLiteral("1451"));
    EXPECT_EQ(state.Patient.SialoData[12][1].text(), QStringLiteral(" 304"));
    EXPECT_EQ(state.Patient.SialoData[4][1].text(), QStringLiteral("  74"));
    EXPECT_EQ(state.Patient.SialoData[1][1].text(), QString(4, u' '));
}
