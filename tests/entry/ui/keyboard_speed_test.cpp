#include "entry/SampleEntry.h"
#include "entry/qt/frmCalendar.h"
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSaliva.h"
#include "entry/qt/frmSialoView.h"
#include "entry/qt/frmTooth.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/PatientFile.h"
#include "patient/Readings.h"
#include "shell/qt/frmMain.h"
#include "support/Typist.h"
#include "support/UiFixture.h"
#include "support/Waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <set>

#include <gtest/gtest.h>

// A whole visit entered with the keys alone, as a clinician types an
// assistant's call-out (support/Typist: each key its own event, the event
// loop run between keys, with no pause and with 30 ms between keys): every
// key is counted, and every score is checked in the file Save As wrote.
namespace {

// The score typed for site k of tooth t (or sialo site t): one to three digits.
int ScoreFor(int t, int k) {
    return (t * 7 + k * 13) % 200 + 1;
}

class KeyboardSpeed : public UiFixture, public testing::WithParamInterface<int> {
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
                typist.type(QString::number(ScoreFor(tooth->tooth(), k)));
                if (k < SitesPerTooth)
                    typist.key(Qt::Key_Tab);
            }
            // The last tooth of the route goes back to the view either way;
            // it is stored by Done.
            typist.key(Qt::Key_Return, n < ToothCount ? Qt::ControlModifier : Qt::NoModifier);
        }
        settle();
        return teeth;
    }
    // The record as Save As wrote it and Open reads it.
    PatientRecord saved() {
        const QString path = appPath(QStringLiteral("Patient Files/Typed.pdf"));
        ui->pickFile(path);
        main->mnuSaveAs_Click();
        PatientRecord record;
        QString error;
        EXPECT_TRUE(ReadPatientFile(path, record, error)) << error.toStdString();
        return record;
    }
    static void expectEveryScore(const PatientRecord& record, int visit, const std::vector<int>& teeth) {
        EXPECT_EQ(std::set<int>(teeth.begin(), teeth.end()).size(), std::size_t(ToothCount));
        int right = 0;
        for (int t = 1; t <= ToothCount; ++t)
            for (int k = 1; k <= SitesPerTooth; ++k) {
                SCOPED_TRACE(testing::Message() << "visit " << visit << " tooth " << t << " site " << k);
                const ToothRecord& stored = record.PerioData[t][visit];
                EXPECT_TRUE(SiteSelected(stored, k));
                EXPECT_EQ(WholeScore(PerioSiteField(stored, k)), ScoreFor(t, k));
                right += WholeScore(PerioSiteField(stored, k)) == ScoreFor(t, k) ? 1 : 0;
            }
        EXPECT_EQ(right, ToothCount * SitesPerTooth);
    }

    Typist typist{GetParam()};
    frmMain* main = nullptr;
};

} // namespace

TEST_P(KeyboardSpeed, ABlankPerioVisitAndAnAutoFilledOneTakeLittleMoreThanTheirDigits) {
    main->mnuPerio_Click();
    ASSERT_NE(activeWindowOf<frmDataView>(), nullptr);
    // Enter on the first tooth of the route opens it; on the blank visit
    // every score is typed on its site's check box.
    typist.key(Qt::Key_Return);
    const std::vector<int> blankTeeth = enterAllTeeth(1);
    const int blankKeys = typist.keys();
    const double bound = typist.digits() + ToothCount * SitesPerTooth;
    EXPECT_LE(blankKeys, 1.1 * bound) << blankKeys << " keys for " << bound;
    std::cout << "blank perio visit (" << GetParam() << " ms between keys): " << blankKeys
              << " keys, lower bound " << bound << "\n";

    // Auto Fill: Alt+A adds the visit with the sites of this one and shows
    // it, Alt+D and Enter date it today, Enter opens the first tooth.
    typist.resetCounts();
    auto* view = activeWindowOf<frmDataView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(find<QCheckBox>(view, QStringLiteral("AutoFill"))->isChecked());
    typist.key(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(state.Patient.PerioVisitCount, 2);
    ASSERT_EQ(state.CurrentPerioVisit, 2);
    typist.key(Qt::Key_D, Qt::AltModifier);
    ASSERT_NE(activeWindowOf<frmCalendar>(), nullptr);
    typist.key(Qt::Key_Return);
    ASSERT_NE(activeWindowOf<frmDataView>(), nullptr);
    EXPECT_FALSE(state.Patient.PerioDates[2].isBlank());
    typist.key(Qt::Key_Return);
    const std::vector<int> autoTeeth = enterAllTeeth(2);
    const double autoBound = typist.digits() + ToothCount * SitesPerTooth;
    EXPECT_LE(typist.keys(), 1.05 * autoBound) << typist.keys() << " keys for " << autoBound;
    std::cout << "Auto Fill perio visit (" << GetParam() << " ms between keys): " << typist.keys()
              << " keys, lower bound " << autoBound << "\n";

    const PatientRecord record = saved();
    expectEveryScore(record, 1, blankTeeth);
    expectEveryScore(record, 2, autoTeeth);
}

TEST_P(KeyboardSpeed, ASialoVisitTakesLittleMoreThanItsDigits) {
    main->mnuSialo_Click();
    ASSERT_NE(activeWindowOf<frmSialoView>(), nullptr);
    typist.key(Qt::Key_Return);
    std::set<int> sites;
    for (int n = 1; n <= SialoSiteCount; ++n) {
        frmSaliva* entry = activeWindowOf<frmSaliva>();
        ASSERT_NE(entry, nullptr) << "no entry window after " << n - 1 << " sites";
        EXPECT_EQ(entry->visit(), 1);
        sites.insert(entry->site());
        typist.type(QString::number(ScoreFor(entry->site(), 1)));
        typist.key(Qt::Key_Return, n < SialoSiteCount ? Qt::ControlModifier : Qt::NoModifier);
    }
    settle();
    EXPECT_EQ(sites.size(), std::size_t(SialoSiteCount));
    const PatientRecord record = saved();
    for (int s = 1; s <= SialoSiteCount; ++s)
        EXPECT_EQ(WholeScore(SialoSiteField(record.SialoData[s][1])), ScoreFor(s, 1)) << "site " << s;
    const double bound = typist.digits() + SialoSiteCount;
    EXPECT_LE(typist.keys(), 1.1 * bound) << typist.keys() << " keys for " << bound;
    std::cout << "sialo visit (" << GetParam() << " ms between keys): " << typist.keys()
              << " keys, lower bound " << bound << "\n";
}

INSTANTIATE_TEST_SUITE_P(Pauses, KeyboardSpeed, testing::Values(0, 30),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "msBetweenKeys";
                         });
