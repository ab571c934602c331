#include "app/qt/ControlKit.h"
#include "support/UiFixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <memory>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

// A form that makes the window's own controls as its table reaches them: they
// stand where their rows say, in the container their rows name, and keep
// their rows' places in the Tab order and the drawing order among the
// controls the form makes itself.
namespace {

using ControlKit::Kind;

const ControlKit::Control kTable[] = {
    {"first", Kind::Edit, {120, 120, 1200, 300}},
    {"ownEdit", Kind::Own, {120, 480, 1200, 300}, "", "typed here"},
    {"frame", Kind::Frame, {1500, 120, 3000, 1500}, "Options"},
    {"ownButton", Kind::Own, {120, 300, 900, 600}, "Print", "Click to Print", "frame"},
    {"inFrame", Kind::Button, {1200, 300, 900, 600}, "Done", "", "frame"},
    {"later", Kind::Own, {120, 900, 1200, 300}},
    {"last", Kind::Button, {120, 1800, 1200, 300}, "Help"},
};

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

TEST_F(LayoutFormOwnRows, OwnControlsKeepTheirRowsPlaceInTheTabAndDrawingOrder) {
    ControlKit::Form form = build();
    // Placed afterwards, the row left to the window comes last.
    form.place(new QLineEdit(window.get()), QStringLiteral("later"));

    QStringList tabs;
    for (QWidget* w = window->nextInFocusChain(); w && w != window.get(); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            tabs << w->objectName();
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("first"), QStringLiteral("ownEdit"), QStringLiteral("ownButton"),
                                 QStringLiteral("inFrame"), QStringLiteral("last"), QStringLiteral("later")}));

    // Children are drawn in the order they stand among their siblings: the
    // table's, also for the control placed afterwards.
    QStringList drawn;
    for (QObject* child : window->children())
        if (child->isWidgetType())
            drawn << child->objectName();
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("first"), QStringLiteral("ownEdit"), QStringLiteral("frame"),
                                  QStringLiteral("later"), QStringLiteral("last")}));
    QStringList inFrame;
    for (QObject* child : form.get(QStringLiteral("frame"))->children())
        if (child->isWidgetType())
            inFrame << child->objectName();
    EXPECT_EQ(inFrame, (QStringList{QStringLiteral("ownButton"), QStringLiteral("inFrame")}));
}
