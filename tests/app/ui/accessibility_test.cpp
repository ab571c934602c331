#include "calibration/qt/frmCurve.h"
#include "conversion/qt/frmSialoOne.h"
#include "conversion/qt/frmToothView.h"
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSialoView.h"
#include "entry/qt/frmTooth.h"
#include "kit/qt/WindowRegistry.h"
#include "support/UiFixture.h"
#include "support/WindowsByName.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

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

namespace {
// Loads and shows a window by its class name, ready as a user finds it.
QWidget* ShowWindow(const QString& windowName) {
    UnloadAllWindows();
    QCoreApplication::processEvents();
    QWidget* w = WindowsByName::load(windowName);
    if (!w)
        return nullptr;
    if (auto* curve = qobject_cast<frmCurve*>(w))
        curve->prepare(Paper::Perio);
    if (auto* tooth = qobject_cast<frmTooth*>(w))
        tooth->LoadTooth(8, 1);
    w->show();
    QCoreApplication::processEvents();
    return w;
}
} // namespace

// Every control a user works with (one that takes the focus by Tab, or that
// a click presses) is named, no name carries a mnemonic mark, and whatever
// a click presses has a press action.
TEST_F(Accessibility, EveryControlIsNamedWithoutMnemonicsAndEveryClickableBoxHasAPressAction) {
    for (const QString& windowName : WindowsByName::names()) {
        SCOPED_TRACE(windowName.toStdString());
        QWidget* w = ShowWindow(windowName);
        ASSERT_NE(w, nullptr);
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(w) || !c->isEnabled())
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
            if (!a)
                continue;
            const std::string what =
                c->objectName().toStdString() + " (" + c->metaObject()->className() + ")";
            const QString n = a->text(QAccessible::Name);
            EXPECT_FALSE(n.contains(QLatin1Char('&'))) << what << ": " << n.toStdString();
            const bool pressable = c->metaObject()->indexOfSignal("clicked()") >= 0;
            const bool worked =
                (c->focusPolicy() & Qt::TabFocus) || (pressable && a->role() == QAccessible::Button);
            if (!worked || qobject_cast<QAbstractScrollArea*>(c->parentWidget()))
                continue;
            EXPECT_FALSE(n.trimmed().isEmpty()) << what << " has no name";
            if (a->role() == QAccessible::Button) {
                QAccessibleActionInterface* act = a->actionInterface();
                EXPECT_TRUE(act && act->actionNames().contains(QAccessibleActionInterface::pressAction()))
                    << what << " " << n.toStdString() << " has no press action";
            }
        }
    }
}

// Pressed through the accessibility interface, a tooth, a site and the
// calendar picture do what a click does.
TEST_F(Accessibility, APressDoesWhatAClickDoes) {
    auto press = [](QWidget* control) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->actionInterface(), nullptr) << control->objectName().toStdString();
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    auto* view = WindowRegistry::instance().load<frmDataView>();
    view->prepare();
    view->show();
    settle();
    press(find(view, QStringLiteral("color_9")));
    settle();
    auto* tooth = find<frmTooth>();
    ASSERT_NE(tooth, nullptr) << "the tooth's entry opens";
    EXPECT_TRUE(tooth->isVisible());
    tooth->close();
    settle();

    auto* sialo = WindowRegistry::instance().load<frmSialoView>();
    sialo->prepare();
    sialo->show();
    settle();
    press(find(sialo, QStringLiteral("color_5")));
    settle();
    EXPECT_NE(WindowRegistry::instance().find(QStringLiteral("frmSaliva")), nullptr)
        << "the site's entry opens";
}

// A label that gives a box its mnemonic is read without the mark.
TEST_F(Accessibility, ALabelIsReadWithoutItsMnemonicMark) {
    QWidget window;
    window.setObjectName(QStringLiteral("frmProbe"));
    auto* label = new QLabel(QStringLiteral("File &name: Tom && Jerry"), &window);
    auto* edit = new QLineEdit(&window);
    label->setBuddy(edit);
    auto* plain = new QLabel(QStringLiteral("Salt & pepper"), &window);
    window.show();
    settle();
    EXPECT_EQ(name(label), QStringLiteral("File name: Tom & Jerry"));
    EXPECT_EQ(name(plain), QStringLiteral("Salt & pepper")) << "without a buddy the mark is text";
}

// The score tables' headers of two lines are read as one, and the perio
// conversions' teeth as the mouth view reads them.
TEST_F(Accessibility, GridHeadersAreReadOnOneLineAndConversionTeethAsInTheMouthView) {
    QWidget* tables = ShowWindow(QStringLiteral("frmTables"));
    ASSERT_NE(tables, nullptr);
    click(tables, QStringLiteral("CmdActual"));
    settle();
    QAccessibleInterface* grid =
        QAccessible::queryAccessibleInterface(find(tables, QStringLiteral("FlexGrid")));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->text(QAccessible::Name), QStringLiteral("Score table"));
    int headers = 0;
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface* cell = grid->child(i);
        if (!cell)
            continue;
        const QString n = cell->text(QAccessible::Name);
        EXPECT_FALSE(n.contains(QLatin1Char('\n')) || n.contains(QLatin1Char('\r'))) << n.toStdString();
        // A visit's first column: its date, then its site, on one line.
        headers += cell->role() == QAccessible::ColumnHeader && n.endsWith(QStringLiteral(" Site 1")) &&
                           n.contains(QLatin1Char('/'))
                       ? 1
                       : 0;
    }
    EXPECT_GE(headers, 1) << "the first visit's header is read with its date and site";

    QWidget* volume = ShowWindow(QStringLiteral("frmVolume"));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(name(find(volume, QStringLiteral("txtooth_8"))), QStringLiteral("Tooth I - 8, 44, yellow"));
    EXPECT_EQ(name(find(volume, QStringLiteral("txtooth_1"))), QStringLiteral("Tooth I - 1, no reading"));
    EXPECT_EQ(name(find(volume, QStringLiteral("txtooth_9"))),
              QStringLiteral("Tooth II - 1, no reading, white"));
}

// A check box ticked by any means (here a screen reader's toggle) runs the
// window's logic, as a click does.
TEST_F(Accessibility, ACheckBoxToggledByAScreenReaderRunsTheWindowsLogic) {
    QWidget* calibrate = ShowWindow(QStringLiteral("frmCalibrate"));
    ASSERT_NE(calibrate, nullptr);
    auto* calibrateButton = find(calibrate, QStringLiteral("Cmdcal"));
    auto* sialo = find(calibrate, QStringLiteral("ChkSialo"));
    ASSERT_FALSE(calibrateButton->isEnabled());
    QAccessibleInterface* box =
        QAccessible::queryAccessibleInterface(find(calibrate, QStringLiteral("ChkPeriocal")));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->actionInterface(), nullptr);
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    settle();
    EXPECT_TRUE(calibrateButton->isEnabled());
    EXPECT_FALSE(sialo->isEnabled());
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    settle();
    EXPECT_FALSE(calibrateButton->isEnabled());
    EXPECT_TRUE(sialo->isEnabled());
}

// A cell of the score tables that a click opens has a press action that
// opens it (found as the reader finds it, by the table's cells and by its
// children); the actual scores' cells open nothing and offer no press.
TEST_F(Accessibility, AScoreCellIsPressedAsItIsClicked) {
    struct Case {
        const char* table;
        int row, column; // the model's cell: tooth 8 or site 5, visit 1
        const char* opens; // the window a press opens, or none
        const char* box;
        const char* score;
    };
    const Case cases[] = {
        {"CmdAverage", 7, 0, "frmToothView", "txtscore_1", "45  "},
        {"CmdSialo", 4, 0, "frmSialoOne", "txtscore", "77"},
        {"CmdActual", 7, 0, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        QWidget* tables = ShowWindow(QStringLiteral("frmTables"));
        ASSERT_NE(tables, nullptr);
        click(tables, QLatin1String(c.table));
        settle();
        auto* view = find<QTableView>(tables, QStringLiteral("FlexGrid"));
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(view);
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(grid->tableInterface(), nullptr);
        QAccessibleInterface* cell = grid->tableInterface()->cellAt(c.row, c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->parent(), grid);
        // The reader that walks the children finds the same cell.
        const int index = grid->indexOfChild(cell);
        ASSERT_GE(index, 0);
        EXPECT_EQ(grid->child(index), cell);
        ASSERT_NE(cell->actionInterface(), nullptr);
        const QStringList actions = cell->actionInterface()->actionNames();
        EXPECT_TRUE(actions.contains(QAccessibleActionInterface::toggleAction()))
            << "the cell keeps its selection toggle";
        if (!c.opens) {
            EXPECT_FALSE(actions.contains(QAccessibleActionInterface::pressAction()));
            cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            settle();
            EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmToothView")), nullptr);
            EXPECT_TRUE(ui->messages.empty());
            continue;
        }
        ASSERT_TRUE(actions.contains(QAccessibleActionInterface::pressAction()));
        EXPECT_EQ(actions.first(), QAccessibleActionInterface::pressAction()) << "a press is its first action";
        cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        settle();
        QWidget* opened = WindowRegistry::instance().find(QLatin1String(c.opens));
        ASSERT_NE(opened, nullptr) << "the cell's conversion opens";
        EXPECT_TRUE(opened->isVisible());
        EXPECT_EQ(text(opened, QLatin1String(c.box)), QLatin1String(c.score));
        EXPECT_EQ(view->currentIndex(), view->model()->index(c.row, c.column)) << "the pressed cell is current";
    }
}
