#include "app/qt/ControlKit.h"
#include "app/qt/WindowKit.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

using ControlKit::Kind;

namespace {

// Boxes the form makes with one the window makes between them, a panel the
// window makes with a row of the form standing in it, a bordered cell, and a
// row the window places itself afterwards.
const ControlKit::Control kRows[] = {
    {"first", Kind::Edit, {120, 120, 900, 300}},
    {"own", Kind::Own, {120, 480, 900, 300}, "", "made by the window"},
    {"last", Kind::Edit, {120, 840, 900, 300}},
    {"panel", Kind::Own, {1200, 120, 1800, 1200}},
    {"inside", Kind::Edit, {60, 60, 900, 300}, "", "", "panel"},
    {"cell", Kind::Cell, {1200, 1440, 900, 300}, "42", "", "", {}, Qt::AlignCenter},
    {"later", Kind::Own, {120, 1440, 900, 300}},
};

// The names of the controls that Tab walks in window, from the first.
QStringList tabOrder(QWidget* window) {
    QStringList names;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            names << w->objectName();
    return names;
}

QStringList childNames(const QWidget* parent) {
    QStringList names;
    for (const QObject* child : parent->children())
        if (child->isWidgetType())
            names << child->objectName();
    return names;
}

} // namespace

// Controls the window makes for its own rows take the place of their rows,
// as if the form had made them: Tab walks them in the table's order, they are
// drawn in that order, rows can stand in them, and their row names, places
// and dresses them.
TEST(FormOwnRows, MadeByTheWindowAndPlacedInTheTablesOrder) {
    auto window = std::make_unique<QWidget>();
    QPointer<QLineEdit> own = new QLineEdit;
    QPointer<QFrame> panel = new QFrame;
    const ControlKit::Form form(
        window.get(), kRows, {{QStringLiteral("own"), own.data()}, {QStringLiteral("panel"), panel.data()}});

    EXPECT_EQ(tabOrder(window.get()), (QStringList{"first", "own", "last", "inside"}));
    EXPECT_EQ(childNames(window.get()), (QStringList{"first", "own", "last", "panel", "cell"}));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->parentWidget(), window.get());
    EXPECT_EQ(own->geometry(), WindowKit::twRect(120, 480, 900, 300));
    EXPECT_EQ(own->toolTip(), QStringLiteral("made by the window"));
    EXPECT_EQ(form.get<QLineEdit>(QStringLiteral("own")), own.data());
    ASSERT_TRUE(panel);
    EXPECT_EQ(form.get(QStringLiteral("inside"))->parentWidget(), panel.data());
    EXPECT_EQ(form.get(QStringLiteral("inside"))->geometry(), WindowKit::twRect(60, 60, 900, 300));

    // A row without a control of the window's is still left to place().
    EXPECT_EQ(form.get(QStringLiteral("later")), nullptr);
}

TEST(FormOwnRows, ACellIsABorderedLabel) {
    auto window = std::make_unique<QWidget>();
    const ControlKit::Form form(
        window.get(), kRows, {{QStringLiteral("own"), new QLineEdit}, {QStringLiteral("panel"), new QFrame}});
    auto* cell = form.get<QLabel>(QStringLiteral("cell"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->frameShape(), QFrame::Box);
    EXPECT_EQ(cell->text(), QStringLiteral("42"));
    EXPECT_EQ(cell->alignment(), Qt::AlignCenter);
}
