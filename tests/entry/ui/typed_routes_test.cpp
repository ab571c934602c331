#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSaliva.h"
#include "entry/qt/frmSialoView.h"
#include "entry/qt/frmTooth.h"
#include "kit/AppState.h"
#include "kit/qt/WindowRegistry.h"
#include "shell/qt/frmMain.h"
#include "support/Typist.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

// Key routes through the tooth and sialo entry windows, typed as a person
// types them (support/Typist): each row starts in the entry window of one
// tooth or site, types its keys, and says what is stored, what was said and
// where the keyboard is afterwards. Every row runs with no pause between keys
// and with 30 ms between keys.
namespace {

enum class Where { ToothWindow, SialoWindow, View };

struct Route {
    const char* name;
    Paper paper;
    int box;                 // tooth 1..32 or sialo site 1..18, opened at visit 1
    const char* keys;        // typed in the entry window
    const char* inView = ""; // then typed in the view, the entry window still open
    const char* after = "";  // then typed in the entry window again
    QString stored;          // the record of the box at visit 1 afterwards; empty: as it was (blank)
    std::vector<const char*> said = {}; // the messages, in order
    Where endsIn = Where::View;
    int nextBox = 0;   // the box the entry window open at the end stands for
    int nextVisit = 0; // and its visit
    int otherBox = 0;  // another box the keys went on to, and its record then
    QString otherStored = {};
};

void PrintTo(const Route& route, std::ostream* os) {
    *os << route.name;
}

const char* const kRange = "Incorrect Range Specified\r\nMust Be Between 0 and 200!";
const char* const kLength = "Too Many Characters\r\nLength Cannot Exceed 3!";

const Route kRoutes[] = {
    {"TwoDigitsOnACheckBox", Paper::Perio, 8, "12<Enter>", "", "", ToothText(u'1', {"12"}, "100000")},
    {"ThreeDigitsOnACheckBox", Paper::Perio, 8, "127<Enter>", "", "", ToothText(u'4', {"127"}, "100000")},
    {"ThreeDigitsOnTheSecondCheckBox", Paper::Perio, 8, "<Tab>183<Enter>", "", "",
     ToothText(u'4', {"", "183"}, "010000")},
    {"TwoHundredAndFiftyOnACheckBoxIsOutOfRange",
     Paper::Perio,
     8,
     "250<Enter>",
     "",
     "",
     {},
     {kRange},
     Where::ToothWindow,
     8,
     1},
    {"FourDigitsOnACheckBoxAreTooLong",
     Paper::Perio,
     8,
     "1234<Enter>",
     "",
     "",
     {},
     {kLength},
     Where::ToothWindow,
     8,
     1},
    {"ShiftTabGoesBackToTheScoreBefore", Paper::Perio, 8, "57<Tab>88<S-Tab>123<Enter>", "", "",
     ToothText(u'3', {"123", "88"}, "110000")},
    {"ShiftTabFromACheckBoxGoesBackToTheScoreBefore", Paper::Perio, 8, "57<Tab><S-Tab>60<Enter>", "", "",
     ToothText(u'2', {"60"}, "100000")},
    {"CtrlEnterGoesOnToTheNextToothOfTheRoute",
     Paper::Perio,
     8,
     "9<C-Enter>",
     "",
     "",
     ToothText(u'1', {"9"}, "100000"),
     {},
     Where::ToothWindow,
     7,
     1},
    {"CtrlEnterGoesOnToAToothWithScoresWhoseFirstScoreTheDigitsReplace",
     Paper::Perio,
     8,
     "9<C-Enter>30<Enter>",
     "",
     "",
     ToothText(u'1', {"9"}, "100000"),
     {},
     Where::View,
     0,
     0,
     7,
     ToothText(u'1', {"30", "12"}, "110000")},
    {"CtrlEnterAtTheLastToothStoresAndGoesBackToTheView", Paper::Perio, 32, "9<C-Enter>", "", "",
     ToothText(u'1', {"9"}, "100000")},
    {"PageUpInTheViewLeavesTheNextToothOnTheVisitStored",
     Paper::Perio,
     8,
     "45",
     "<PgUp>",
     "<C-Enter>",
     ToothText(u'2', {"45"}, "100000"),
     {},
     Where::ToothWindow,
     7,
     1},
    {"SialoCtrlEnterGoesOnToTheNextSite",
     Paper::Sialo,
     11,
     "77<C-Enter>",
     "",
     "",
     SialoText(77, u'3'),
     {},
     Where::SialoWindow,
     12,
     1},
    {"SialoCtrlEnterGoesOnToASiteWithAScoreThatTheDigitsReplace",
     Paper::Sialo,
     11,
     "77<C-Enter>130<Enter>",
     "",
     "",
     SialoText(77, u'3'),
     {},
     Where::View,
     0,
     0,
     12,
     SialoText(130, u'1')},
    {"SialoCtrlEnterAtTheLastSiteStoresAndGoesBackToTheView", Paper::Sialo, 18, "77<C-Enter>", "", "",
     SialoText(77, u'3')},
    {"SialoShiftTabGoesBackToTheScore", Paper::Sialo, 11, "5<Tab><S-Tab>150<Enter>", "", "",
     SialoText(150, u'1')},
    {"SialoPageUpInTheViewLeavesTheNextSiteOnTheVisitStored",
     Paper::Sialo,
     11,
     "45",
     "<PgUp>",
     "<C-Enter>",
     SialoText(45, u'3'),
     {},
     Where::SialoWindow,
     12,
     1},
};

class TypedRoutes : public UiFixture, public testing::WithParamInterface<std::tuple<Route, int>> {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        patient()
            .perioVisits(2)
            .sialoVisits(2)
            .perioDate(1, QStringLiteral("1/11/27"))
            .perioDate(2, QStringLiteral("2/11/27"))
            .sialoDate(1, QStringLiteral("1/11/27"))
            .sialoDate(2, QStringLiteral("2/11/27"))
            // The boxes after the first ones of the routes hold readings.
            .tooth(7, 1, u'1', {"45", "12"}, QStringLiteral("110000"))
            .sialoSite(12, 1, u'3', 45);
        main = showMainWithPatient();
        ASSERT_TRUE(activate(main));
    }

    // The loaded window of class T once it is the active one; null when it
    // never became so.
    template <class T> static T* activeWindowOf() {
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

    frmMain* main = nullptr;
};

} // namespace

TEST_P(TypedRoutes, StoresWhatWasTypedWhereItWasMeant) {
    const auto& [route, pauseMs] = GetParam();
    Typist typist(pauseMs);
    const bool perio = route.paper == Paper::Perio;
    VisitView* view = nullptr;
    QWidget* entry = nullptr;
    if (perio) {
        main->mnuPerio_Click();
        auto* v = activeWindowOf<frmDataView>();
        ASSERT_NE(v, nullptr);
        v->color_Click(route.box);
        entry = activeWindowOf<frmTooth>();
        view = v;
    } else {
        main->mnuSialo_Click();
        auto* v = activeWindowOf<frmSialoView>();
        ASSERT_NE(v, nullptr);
        v->color_Click(route.box);
        entry = activeWindowOf<frmSaliva>();
        view = v;
    }
    ASSERT_NE(entry, nullptr);
    // The window says which visit it stores into.
    EXPECT_EQ(text(entry, perio ? QStringLiteral("toothvisit") : QStringLiteral("sitevisit")),
              QStringLiteral("Visit 1 of 2"));
    typist.route(QString::fromLatin1(route.keys));
    if (*route.inView) {
        ASSERT_TRUE(activate(view));
        typist.route(QString::fromLatin1(route.inView));
        ASSERT_TRUE(activate(entry));
        typist.route(QString::fromLatin1(route.after));
    }

    const QString stored =
        perio ? state.Patient.PerioData[route.box][1].text() : state.Patient.SialoData[route.box][1].text();
    EXPECT_EQ(stored, !route.stored.isEmpty() ? route.stored : QString(perio ? 31 : 4, u' '));
    if (route.otherBox != 0) {
        const QString other = perio ? state.Patient.PerioData[route.otherBox][1].text()
                                    : state.Patient.SialoData[route.otherBox][1].text();
        EXPECT_EQ(other, route.otherStored) << "box " << route.otherBox;
    }
    QStringList said;
    for (const char* text : route.said)
        said << QString::fromLatin1(text);
    EXPECT_EQ(ui->messageTexts(), said);

    // Where the keyboard is now.
    QWidget* active = QApplication::activeWindow();
    switch (route.endsIn) {
    case Where::View:
        EXPECT_EQ(active, view) << (active ? active->objectName().toStdString() : "no window");
        EXPECT_EQ(find<frmTooth>(), nullptr);
        EXPECT_EQ(find<frmSaliva>(), nullptr);
        if (QWidget* focus = QApplication::focusWidget()) {
            EXPECT_EQ(focus->objectName(),
                      QStringLiteral("color_%1").arg(route.otherBox != 0 ? route.otherBox : route.box));
        }
        break;
    case Where::ToothWindow: {
        auto* tooth = activeWindowOf<frmTooth>();
        ASSERT_NE(tooth, nullptr);
        EXPECT_EQ(tooth->tooth(), route.nextBox);
        EXPECT_EQ(tooth->visit(), route.nextVisit);
        break;
    }
    case Where::SialoWindow: {
        auto* site = activeWindowOf<frmSaliva>();
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->site(), route.nextBox);
        EXPECT_EQ(site->visit(), route.nextVisit);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedRoutes,
                         testing::Combine(testing::ValuesIn(kRoutes), testing::Values(0, 30)),
                         [](const testing::TestParamInfo<std::tuple<Route, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "ms";
                         });
