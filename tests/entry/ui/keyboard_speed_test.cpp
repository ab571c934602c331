#include "app/qt/WindowRegistry.h"
#include "entry/frmCalendar.h"
#include "entry/frmDataView.h"
#include "entry/frmSaliva.h"
#include "entry/frmSialoView.h"
#include "entry/frmTooth.h"
#include "patient/Readings.h"
#include "patient/frmMain.h"
#include "support/UiFixture.h"
#include "support/Waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <set>

#include <gtest/gtest.h>

// A whole visit entered with the keys alone, as a clinician types an
// assistant's call-out: every key is counted, every score checked after.
namespace {

// The score typed for site k of tooth t (or sialo site t): one to three digits.
int ScoreFor(int t, int k) {
    return (t * 7 + k * 13) % 200 + 1;
}

class KeyboardSpeed : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        patient()
            .perioVisits(1)
            .sialoVisits(1)
            .perioDate(1, QStringLiteral("1/11/27"))
            .sialoDate(1, QStringLiteral("1/11/27"));
        main = showMainWithPatient();
        ASSERT_TRUE(activate(main));
    }

    // Waits until the loaded window of class T (not one closing) is the
    // active window and returns it; null when it never became so.
    template <class T> T* activeWindowOf() {
        settle();
        T* w = nullptr;
        const bool up = QTest::qWaitFor(
            [&w] {
                w = WindowRegistry::instance().find<T>();
                return w && QApplication::activeWindow() == w;
            },
            waits::kLongMs);
        return up ? w : nullptr;
    }
    // One key where the focus is, counted.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
        ++keys;
    }
    // The digits of a score, one key each.
    void type(int score) {
        for (const QChar c : QString::number(score)) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClicks(target, QString(c));
            ++keys;
            ++digits;
        }
    }
    // Enters the six scores of every tooth of the visit on show, going on
    // from each tooth to the next by Ctrl+Enter; returns the teeth in the
    // order they came.
    std::vector<int> enterAllTeeth(int visit) {
        std::vector<int> teeth;
        for (int n = 1; n <= ToothCount; ++n) {
            frmTooth* tooth = activeWindowOf<frmTooth>();
            EXPECT_NE(tooth, nullptr)
                << "no tooth window for the tooth after " << (teeth.empty() ? 0 : teeth.back());
            if (!tooth)
                break;
            EXPECT_EQ(tooth->visit(), visit);
            teeth.push_back(tooth->tooth());
            for (int k = 1; k <= SitesPerTooth; ++k) {
                type(ScoreFor(tooth->tooth(), k));
                if (k < SitesPerTooth)
                    press(Qt::Key_Tab);
            }
            // The last tooth is stored by Done; the others go on.
            if (n < ToothCount)
                press(Qt::Key_Return, Qt::ControlModifier);
            else
                press(Qt::Key_Return);
        }
        settle();
        return teeth;
    }
    void expectEveryScore(int visit, const std::vector<int>& teeth) {
        EXPECT_EQ(std::set<int>(teeth.begin(), teeth.end()).size(), std::size_t(ToothCount));
        for (int t = 1; t <= ToothCount; ++t)
            for (int k = 1; k <= SitesPerTooth; ++k) {
                SCOPED_TRACE(testing::Message() << "tooth " << t << " site " << k);
                EXPECT_EQ(WholeScore(PerioSiteField(state.Patient.PerioData[t][visit], k)), ScoreFor(t, k));
            }
    }

    frmMain* main = nullptr;
    int keys = 0;
    int digits = 0;
};

} // namespace

TEST_F(KeyboardSpeed, ABlankPerioVisitAndAnAutoFilledOneTakeLittleMoreThanTheirDigits) {
    main->mnuPerio_Click();
    ASSERT_NE(activeWindowOf<frmDataView>(), nullptr);
    // Enter on the first tooth of the route opens it.
    press(Qt::Key_Return);
    expectEveryScore(1, enterAllTeeth(1));
    const double bound = digits + ToothCount * SitesPerTooth;
    EXPECT_LE(keys, 1.1 * bound) << keys << " keys for " << bound;
    std::cout << "blank perio visit: " << keys << " keys, lower bound " << bound << "\n";

    // Auto Fill: Alt+A adds the visit with the sites of this one, Page Up
    // shows it, Alt+D and Enter date it today, Enter opens the first tooth.
    keys = digits = 0;
    auto* view = activeWindowOf<frmDataView>();
    ASSERT_NE(view, nullptr);
    find<QCheckBox>(view, QStringLiteral("AutoFill"))->setChecked(true);
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(state.Patient.PerioVisitCount, 2);
    press(Qt::Key_PageUp);
    ASSERT_EQ(state.CurrentPerioVisit, 2);
    press(Qt::Key_D, Qt::AltModifier);
    ASSERT_NE(activeWindowOf<frmCalendar>(), nullptr);
    press(Qt::Key_Return);
    ASSERT_NE(activeWindowOf<frmDataView>(), nullptr);
    EXPECT_FALSE(state.Patient.PerioDates[2].isBlank());
    press(Qt::Key_Return);
    expectEveryScore(2, enterAllTeeth(2));
    const double autoBound = digits + ToothCount * SitesPerTooth;
    EXPECT_LE(keys, 1.05 * autoBound) << keys << " keys for " << autoBound;
    std::cout << "Auto Fill perio visit: " << keys << " keys, lower bound " << autoBound << "\n";
}

TEST_F(KeyboardSpeed, ASialoVisitTakesLittleMoreThanItsDigits) {
    main->mnuSialo_Click();
    ASSERT_NE(activeWindowOf<frmSialoView>(), nullptr);
    press(Qt::Key_Return);
    std::set<int> sites;
    for (int n = 1; n <= SialoSiteCount; ++n) {
        frmSaliva* entry = activeWindowOf<frmSaliva>();
        ASSERT_NE(entry, nullptr) << "no entry window after " << n - 1 << " sites";
        sites.insert(entry->site());
        type(ScoreFor(entry->site(), 1));
        if (n < SialoSiteCount)
            press(Qt::Key_Return, Qt::ControlModifier);
        else
            press(Qt::Key_Return);
    }
    settle();
    EXPECT_EQ(sites.size(), std::size_t(SialoSiteCount));
    for (int s = 1; s <= SialoSiteCount; ++s)
        EXPECT_EQ(WholeScore(SialoSiteField(state.Patient.SialoData[s][1])), ScoreFor(s, 1)) << "site " << s;
    const double bound = digits + SialoSiteCount;
    EXPECT_LE(keys, 1.1 * bound) << keys << " keys for " << bound;
    std::cout << "sialo visit: " << keys << " keys, lower bound " << bound << "\n";
}
