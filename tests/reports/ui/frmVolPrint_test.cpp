/*
 * Opens the window that prints the conversion tables, presses its buttons and checks which
 * documents reach the recording printer. SetUp gives each test a patient of 14 visits and an open
 * window. Answers to the window's question are queued before the click, because the question is
 * asked and the report printed before the click returns. flush() then runs before the window
 * registry is asked whether the window is still there.
 */
#include "reports/qt/frmVolPrint.h"

#include "kit/qt/Navigator.h"
#include "reports/ReportPatient.h"
#include "support/UiFixture.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace platform;

class VolPrintTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        report_patient::FillAll(state, 14, 1);
        window = Navigator::open<frmVolPrint>(nullptr);
        // A fatal failure in SetUp keeps the test body from running, so the tests use window
        // without a null check of their own.
        ASSERT_NE(window, nullptr);
    }
    frmVolPrint* window = nullptr;
};

TEST_F(VolPrintTest, CaptionLabelAndPictureButtons) {
    // QVX_HOLD_MS keeps the window up for a screenshot on a real display.
    if (qEnvironmentVariableIsSet("QVX_HOLD_MS"))
        QTest::qWait(qEnvironmentVariableIntValue("QVX_HOLD_MS"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorvatex Professional - Print Conversion Table"));
    EXPECT_TRUE(window->windowFlags() & Qt::Tool);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    auto* label = find<QLabel>(window, QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Please Select Type of Perio Conversion Table Desired."));
    EXPECT_TRUE(label->font().bold());
    EXPECT_TRUE(label->wordWrap());
    auto* picture = find<QLabel>(window, QStringLiteral("Picture1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());
    struct Button {
        const char* name;
        const char* caption;
        const char* tip;
    } buttons[] = {
        {"CmdActual", "Print Actual", "Click to Print Actual Quorvatex Conversions"},
        {"CmdAverage", "Print Average", "Click to Print Average Quorvatex Conversions"},
        {"CmdCancel", "Done", "Click to Return to Menu"},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        auto* button = find<QToolButton>(window, QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.tip));
        EXPECT_FALSE(button->icon().isNull());
    }
}

TEST_F(VolPrintTest, PrintActualPrintsBothHalvesAndStaysOpen) {
    ui->answer(Answer::Yes);
    click(window, QStringLiteral("CmdActual"));
    // The count is asserted first, as documents[0] would be out of range if nothing was printed.
    ASSERT_EQ(printers->documents.size(), 1u);
    EXPECT_EQ(printers->documents[0]->pages.size(), 8u);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("About to Print Actual Quorvatex\rScore Conversion Table - Continue?"));
    flush();
    EXPECT_NE(WindowRegistry::instance().find(QStringLiteral("frmVolPrint")), nullptr);
    // A second print starts again from the first half.
    ui->answer(Answer::Yes);
    click(window, QStringLiteral("CmdActual"));
    ASSERT_EQ(printers->documents.size(), 2u);
    EXPECT_EQ(printers->documents[1]->pages.size(), 8u);
}

TEST_F(VolPrintTest, PrintAverageClosesAfterPrintingButNotAfterNo) {
    ui->answer(Answer::No);
    click(window, QStringLiteral("CmdAverage"));
    EXPECT_TRUE(printers->documents.empty());
    flush();
    // Asserted, not just expected: the next click uses window, which would dangle had the No
    // closed it.
    ASSERT_NE(WindowRegistry::instance().find(QStringLiteral("frmVolPrint")), nullptr);

    ui->answer(Answer::Yes);
    click(window, QStringLiteral("CmdAverage"));
    ASSERT_EQ(printers->documents.size(), 1u);
    // With 14 visits the second page holds only 10-14.
    EXPECT_EQ(printers->documents[0]->pages.size(), 2u); // visits 1-9 and 10-18
    flush();
    // Looked up by name, since window may point to a deleted object by now.
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmVolPrint")), nullptr);
}

TEST_F(VolPrintTest, DoneUnloadsAndGivesTheFocusBackToTheConversionView) {
    // The conversion view is another window; a stand-in of its kind.
    auto* volume = new QWidget;
    // A plain QWidget brings no name, kind or registry entry of its own, so all three are set here
    // for it to pass as the conversion view.
    volume->setObjectName(QStringLiteral("frmVolume"));
    Navigator::setKind(volume, Navigator::Kind::Volume);
    WindowRegistry::instance().track(volume);
    volume->show();
    // Showing the view may have put it in front, so the print window is raised again before its
    // button is pressed.
    window->raise();
    click(window, QStringLiteral("CmdCancel"));
    flush();
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmVolPrint")), nullptr);
    EXPECT_TRUE(volume->isVisible());
    EXPECT_TRUE(printers->documents.empty());
}
