#include "kit/qt/ControlKit.h"
#include "kit/qt/WindowKit.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <memory>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

// How ControlKit::Form makes a window's controls from its layout table: the
// window's own controls, made as the table reaches them, given beforehand or
// placed afterwards, keep their rows' places; the cell and face columns.

namespace {

using ControlKit::Face;
using ControlKit::Kind;

// The names of the controls that Tab walks in window, from the first.
QStringList tabOrder(QWidget* window) {
    QStringList names;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            names << w->objectName();
    return names;
}

// The names of parent's child widgets, in the order they are drawn.
QStringList childNames(const QWidget* parent) {
    QStringList names;
    for (const QObject* child : parent->children())
        if (child->isWidgetType())
            names << child->objectName();
    return names;
}

} // namespace

// A form that makes the window's own controls as its table reaches them: they
// stand where their rows say, in the container their rows name, and keep
// their rows' places in the Tab order and the drawing order among the
// controls the form makes itself.
namespace {

// clang-format off
const ControlKit::Control kTable[] = {
    {.name = "first", .kind = Kind::Edit, .at = {120, 120, 1200, 300}},
    {.name = "ownEdit", .kind = Kind::Own, .at = {120, 480, 1200, 300}, .tip = "typed here"},
    {.name = "frame", .kind = Kind::Frame, .at = {1500, 120, 3000, 1500}, .caption = "Options"},
    {.name = "ownButton", .kind = Kind::Own, .at = {120, 300, 900, 600}, .caption = "Print", .tip = "Click to Print", .in = "frame"},
    {.name = "inFrame", .kind = Kind::Button, .at = {1200, 300, 900, 600}, .caption = "Done", .in = "frame"},
    {.name = "later", .kind = Kind::Own, .at = {120, 900, 1200, 300}},
    {.name = "last", .kind = Kind::Button, .at = {120, 1800, 1200, 300}, .caption = "Help"},
};
// clang-format on

class LayoutFormOwnRows : public UiFixture {
protected:
    // Makes the own controls, noting each row it is asked for with the
    // container it is given; leaves "later" to the window.
    ControlKit::Form build() {
        return ControlKit::Form(window.get(), kTable, [this](const ControlKit::Control& row, QWidget* container) {
            asked.push_back({row.name, container});
            const std::string_view name = row.name;
            if (name == "ownEdit")
                return static_cast<QWidget*>(new QLineEdit(container));
            if (name == "ownButton")
                return static_cast<QWidget*>(new QToolButton(container));
            return static_cast<QWidget*>(nullptr);
        });
    }

    struct Asked {
        std::string_view name;
        QWidget* container;
    };
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::vector<Asked> asked;
};

} // namespace

TEST_F(LayoutFormOwnRows, EachOwnRowIsAskedForOnceWithItsContainerAndPlacedByItsRow) {
    const ControlKit::Form form = build();
    auto* frame = form.get<QGroupBox>(QStringLiteral("frame"));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].name, "ownEdit");
    EXPECT_EQ(asked[0].container, window.get());
    EXPECT_EQ(asked[1].name, "ownButton");
    EXPECT_EQ(asked[1].container, frame);
    EXPECT_EQ(asked[2].name, "later");

    auto* edit = form.get<QLineEdit>(QStringLiteral("ownEdit"));
    auto* button = form.get<QToolButton>(QStringLiteral("ownButton"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(button, nullptr);
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(button)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->geometry(), form.rect(w->objectName()));
    }
    EXPECT_EQ(edit->objectName(), QStringLiteral("ownEdit"));
    EXPECT_EQ(edit->parentWidget(), window.get());
    EXPECT_EQ(edit->toolTip(), QStringLiteral("typed here"));
    EXPECT_EQ(button->objectName(), QStringLiteral("ownButton"));
    EXPECT_EQ(button->parentWidget(), frame);
    EXPECT_EQ(button->text(), QStringLiteral("Print"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Click to Print"));

    // A row the maker gave nothing for waits for the window's place().
    EXPECT_EQ(form.get(QStringLiteral("later")), nullptr);
}

// A row may name the maker of its control: the form calls it for the window
// and the row's container whichever way it is made, and asks the window's
// maker only for the rows without one.
namespace {
QWidget* madeFor = nullptr;
QWidget* makeSpin(QWidget* window, const ControlKit::Control& row, QWidget* container) {
    madeFor = window;
    auto* spin = new QSpinBox(container);
    spin->setSuffix(QString::fromUtf8(row.caption));
    return spin;
}
// clang-format off
const ControlKit::Control kMadeRows[] = {
    {.name = "frame", .kind = Kind::Frame, .at = {120, 120, 3000, 1500}},
    {.name = "spin", .kind = Kind::Own, .at = {120, 300, 900, 300}, .caption = " ml", .in = "frame", .make = makeSpin},
    {.name = "plain", .kind = Kind::Own, .at = {120, 1800, 900, 300}},
};
// clang-format on
} // namespace

TEST(FormOwnRows, ARowWithAMakerIsMadeByIt) {
    for (const bool windowMaker : {false, true}) {
        SCOPED_TRACE(windowMaker ? "with the window's maker" : "without one");
        QWidget window;
        madeFor = nullptr;
        std::vector<std::string_view> asked;
        const ControlKit::Form form = windowMaker
                                          ? ControlKit::Form(&window, kMadeRows,
                                                             [&](const ControlKit::Control& row, QWidget*) {
                                                                 asked.push_back(row.name);
                                                                 return static_cast<QWidget*>(nullptr);
                                                             })
                                          : ControlKit::Form(&window, kMadeRows);
        auto* spin = form.get<QSpinBox>(QStringLiteral("spin"));
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(madeFor, &window);
        EXPECT_EQ(spin->parentWidget(), form.get(QStringLiteral("frame")));
        EXPECT_EQ(spin->objectName(), QStringLiteral("spin"));
        EXPECT_EQ(spin->suffix(), QStringLiteral(" ml"));
        EXPECT_EQ(spin->geometry(), form.rect(QStringLiteral("spin")));
        EXPECT_EQ(asked,
                  windowMaker ? std::vector<std::string_view>{"plain"} : std::vector<std::string_view>{});
        EXPECT_EQ(form.get(QStringLiteral("plain")), nullptr);
    }
}

TEST_F(LayoutFormOwnRows, OwnControlsKeepTheirRowsPlaceInTheTabAndDrawingOrder) {
    ControlKit::Form form = build();
    // Placed afterwards, the row left to the window comes last.
    form.place(new QLineEdit(window.get()), QStringLiteral("later"));

    EXPECT_EQ(tabOrder(window.get()), (QStringList{QStringLiteral("first"), QStringLiteral("ownEdit"), QStringLiteral("ownButton"),
                                 QStringLiteral("inFrame"), QStringLiteral("last"), QStringLiteral("later")}));

    // Children are drawn in the order they stand among their siblings: the
    // table's, also for the control placed afterwards.
    EXPECT_EQ(childNames(window.get()), (QStringList{QStringLiteral("first"), QStringLiteral("ownEdit"), QStringLiteral("frame"),
                                  QStringLiteral("later"), QStringLiteral("last")}));
    EXPECT_EQ(childNames(form.get(QStringLiteral("frame"))), (QStringList{QStringLiteral("ownButton"), QStringLiteral("inFrame")}));
}

namespace {

// Boxes the form makes with one the window makes between them, a panel the
// window makes with a row of the form standing in it, a bordered cell, and a
// row the window places itself afterwards.
// clang-format off
const ControlKit::Control kGivenRows[] = {
    {.name = "first", .kind = Kind::Edit, .at = {120, 120, 900, 300}},
    {.name = "own", .kind = Kind::Own, .at = {120, 480, 900, 300}, .tip = "made by the window"},
    {.name = "last", .kind = Kind::Edit, .at = {120, 840, 900, 300}},
    {.name = "panel", .kind = Kind::Own, .at = {1200, 120, 1800, 1200}},
    {.name = "inside", .kind = Kind::Edit, .at = {60, 60, 900, 300}, .in = "panel"},
    {.name = "cell", .kind = Kind::Cell, .at = {1200, 1440, 900, 300}, .caption = "42", .align = Qt::AlignCenter},
    {.name = "later", .kind = Kind::Own, .at = {120, 1440, 900, 300}},
};
// clang-format on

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
        window.get(), kGivenRows, {{QStringLiteral("own"), own.data()}, {QStringLiteral("panel"), panel.data()}});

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
        window.get(), kGivenRows, {{QStringLiteral("own"), new QLineEdit}, {QStringLiteral("panel"), new QFrame}});
    auto* cell = form.get<QLabel>(QStringLiteral("cell"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->frameShape(), QFrame::Box);
    EXPECT_EQ(cell->text(), QStringLiteral("42"));
    EXPECT_EQ(cell->alignment(), Qt::AlignCenter);
}

namespace {

// Two rows made by the window amid rows made by the form, on the window and
// inside a frame.
// clang-format off
const ControlKit::Control kPlacedRows[] = {
    {.name = "first", .kind = Kind::Label, .at = {0, 0, 300, 300}, .caption = "first"},
    {.name = "ownWindow", .kind = Kind::Own, .at = {0, 0, 600, 600}},
    {.name = "frame", .kind = Kind::Frame, .at = {600, 0, 1500, 1500}, .caption = "frame"},
    {.name = "inFirst", .kind = Kind::Label, .at = {60, 60, 300, 300}, .in = "frame"},
    {.name = "ownFrame", .kind = Kind::Own, .at = {60, 60, 600, 600}, .in = "frame"},
    {.name = "inLast", .kind = Kind::Label, .at = {60, 60, 300, 300}, .in = "frame"},
    {.name = "last", .kind = Kind::Label, .at = {0, 300, 300, 300}, .caption = "last"},
    {.name = "ownLast", .kind = Kind::Own, .at = {0, 600, 300, 300}},
};
// clang-format on

} // namespace

// A control the window makes after the form is drawn over what the rows
// before it make and under what the rows after it make, as if the form had
// made it in its turn; without a later row it stays on top.
TEST(LayoutForm, PlacedControlsKeepTheirRowsTurn) {
    QWidget window;
    ControlKit::Form form(&window, kPlacedRows);
    form.place(new QWidget(&window), QStringLiteral("ownLast"));
    form.place(new QLabel(&window), QStringLiteral("ownFrame"));
    form.place(new QWidget(&window), QStringLiteral("ownWindow"));

    EXPECT_EQ(childNames(&window),
              (QStringList{QStringLiteral("first"), QStringLiteral("ownWindow"), QStringLiteral("frame"),
                           QStringLiteral("last"), QStringLiteral("ownLast")}));
    auto* frame = form.get<QGroupBox>(QStringLiteral("frame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(childNames(frame),
              (QStringList{QStringLiteral("inFirst"), QStringLiteral("ownFrame"), QStringLiteral("inLast")}));
    EXPECT_EQ(form.get(QStringLiteral("ownFrame"))->geometry(),
              ControlKit::Twips({60, 60, 600, 600}).pixels());
}

// A row's face: the application's face by default, or a family of its own;
// italic either way.
TEST(LayoutForm, RowFaces) {
    const ControlKit::Control rows[] = {
        {.name = "keeps", .kind = Kind::Label, .at = {0, 0, 300, 300}, .face = Face{0, true}},
        {.name = "sized", .kind = Kind::Label, .at = {0, 0, 300, 300}, .face = Face{8.25, false, "", true}},
        {.name = "family", .kind = Kind::Label, .at = {0, 0, 300, 300}, .face = Face{18, true, "Times New Roman", true}},
    };
    QWidget window;
    const ControlKit::Form form(&window, rows);
    const QFont app = QApplication::font();
    struct Expected {
        const char* name;
        QString family;
        double points;
        bool bold, italic;
    };
    const Expected expected[] = {
        {"keeps", app.family(), app.pointSizeF(), true, false},
        {"sized", app.family(), 8.25, false, true},
        {"family", QStringLiteral("Times New Roman"), 18, true, true},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const QFont f = form.get(QLatin1String(e.name))->font();
        EXPECT_EQ(f.family(), e.family);
        EXPECT_DOUBLE_EQ(f.pointSizeF(), e.points);
        EXPECT_EQ(f.bold(), e.bold);
        EXPECT_EQ(f.italic(), e.italic);
    }
}
