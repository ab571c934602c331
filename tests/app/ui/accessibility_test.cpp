#include "app/qt/WindowRegistry.h"
#include "calibration/frmCurve.h"
#include "entry/frmDataView.h"
#include "entry/frmSialoView.h"
#include "entry/frmTooth.h"
#include "support/UiFixture.h"
#include "support/WindowsByName.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>

#include <functional>

#include <gtest/gtest.h>

// What a screen reader hears of the windows, through Qt's accessibility
// interfaces (the ones the desktop's reader is given).
namespace {

class Accessibility : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        openDoeJohn()
            .tooth(8, 1, u'2', {QStringLiteral("45"), QStringLiteral("44")}, QStringLiteral("110000"))
            .tooth(9, 1, u'5', {}, QStringLiteral("100000"))
            .sialoSite(5, 1, u'3', 77);
        state.SelectedTooth = 8;
        state.SelectedSialoSite = 5;
    }
    static QString name(QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QStringLiteral("(no interface)");
    }
    static QAccessible::Role role(QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->role() : QAccessible::NoRole;
    }
};

} // namespace

// Every window is a dialog (the main window a frame) named by its caption,
// and nothing in it carries a line break into what the reader says.
TEST_F(Accessibility, EveryWindowIsADialogOrAFrameAndNoNameBreaksItsLine) {
    for (const QString& windowName : WindowsByName::names()) {
        SCOPED_TRACE(windowName.toStdString());
        UnloadAllWindows();
        settle();
        QWidget* w = WindowsByName::load(windowName);
        ASSERT_NE(w, nullptr);
        if (auto* curve = qobject_cast<frmCurve*>(w))
            curve->prepare(Paper::Perio);
        if (auto* tooth = qobject_cast<frmTooth*>(w))
            tooth->LoadTooth(8, 1);
        w->show();
        settle();
        const QAccessible::Role r = role(w);
        EXPECT_TRUE(r == QAccessible::Dialog || r == QAccessible::Window) << "role " << int(r);
        EXPECT_FALSE(name(w).isEmpty());
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(w))
                continue;
            const QString n = name(c);
            EXPECT_FALSE(n.contains(QLatin1Char('\r')) || n.contains(QLatin1Char('\n')))
                << c->objectName().toStdString() << ": " << n.toStdString();
        }
    }
}

TEST_F(Accessibility, TeethSitesArrowsAndScoreBoxesSayWhatTheyAre) {
    auto* view = WindowRegistry::instance().load<frmDataView>();
    view->prepare();
    view->show();
    EXPECT_EQ(name(find(view, QStringLiteral("color_8"))), QStringLiteral("Tooth I - 8, 44, yellow"));
    EXPECT_EQ(name(find(view, QStringLiteral("color_9"))), QStringLiteral("Tooth II - 1, no reading, white"));
    EXPECT_EQ(name(find(view, QStringLiteral("color_1"))), QStringLiteral("Tooth I - 1, no reading"));
    EXPECT_EQ(role(find(view, QStringLiteral("color_8"))), QAccessible::Button);
    EXPECT_EQ(name(find(view, QStringLiteral("forward"))), QStringLiteral("Next visit"));
    EXPECT_EQ(name(find(view, QStringLiteral("back"))), QStringLiteral("Previous visit"));

    auto* sialo = WindowRegistry::instance().load<frmSialoView>();
    sialo->prepare();
    EXPECT_EQ(name(find(sialo, QStringLiteral("color_5"))), QStringLiteral("Site 5, 77, orange"));

    auto* tooth = WindowRegistry::instance().load<frmTooth>();
    tooth->LoadTooth(8, 1);
    EXPECT_EQ(name(find(tooth, QStringLiteral("vals_1"))), QStringLiteral("Facial score"));
    EXPECT_EQ(name(find(tooth, QStringLiteral("vals_6"))), QStringLiteral("Facial Distal score"));
    // The labels of two lines are read as one.
    EXPECT_EQ(name(find(tooth, QStringLiteral("threshold"))), QStringLiteral("Sites Above Thresehold: 2"));
}
