#include "app/qt/ControlKit.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using ControlKit::Face;
using ControlKit::Kind;

// Two rows made by the window amid rows made by the form, on the window and
// inside a frame.
const ControlKit::Control kRows[] = {
    {"first", Kind::Label, {0, 0, 300, 300}, "first"},
    {"ownWindow", Kind::Own, {0, 0, 600, 600}},
    {"frame", Kind::Frame, {600, 0, 1500, 1500}, "frame"},
    {"inFirst", Kind::Label, {60, 60, 300, 300}, "", "", "frame"},
    {"ownFrame", Kind::Own, {60, 60, 600, 600}, "", "", "frame"},
    {"inLast", Kind::Label, {60, 60, 300, 300}, "", "", "frame"},
    {"last", Kind::Label, {0, 300, 300, 300}, "last"},
    {"ownLast", Kind::Own, {0, 600, 300, 300}},
};

QStringList childNames(const QWidget* parent) {
    QStringList names;
    for (const QObject* child : parent->children())
        if (child->isWidgetType())
            names << child->objectName();
    return names;
}

} // namespace

// A control the window makes after the form is drawn over what the rows
// before it make and under what the rows after it make, as if the form had
// made it in its turn; without a later row it stays on top.
TEST(LayoutForm, PlacedControlsKeepTheirRowsTurn) {
    QWidget window;
    ControlKit::Form form(&window, kRows);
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
        {"keeps", Kind::Label, {0, 0, 300, 300}, "", "", "", Face{0, true}},
        {"sized", Kind::Label, {0, 0, 300, 300}, "", "", "", Face{8.25, false, "", true}},
        {"family", Kind::Label, {0, 0, 300, 300}, "", "", "", Face{18, true, "Times New Roman", true}},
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
