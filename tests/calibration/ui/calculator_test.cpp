/*
 * Drives the borderless converter through its own keys and compares what its boxes and labels
 * show. SetUp loads and activates a window; the tests click keys by object name or send key
 * events, then read ALU for the typed score, ALUul and ALUum for the results and LblMode for the
 * mode. Conversions draw on the shared calibration state, so a test that expects perio figures has
 * to call calibratePerio before it clicks CmdCalc.
 */
#include "base/TextNumber.h"
#include "calibration/qt/frmCalculator.h"
#include "kit/qt/WindowKit.h"
#include "support/UiFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

class Calculator : public UiFixture {
protected:
    // The focus checks need an active window, since a Qt widget has focus only inside one. If
    // activation fails, the fatal failure here makes gtest skip the test body.
    void SetUp() override {
        UiFixture::SetUp();
        calc = WindowRegistry::instance().load<frmCalculator>();
        ASSERT_TRUE(activate(calc));
    }
    QPushButton* key(const QString& name) { return find<QPushButton>(calc, name); }
    // "205" clicks CmdNum_2, CmdNum_0 and CmdNum_5 in turn. The digits add to what the display
    // already holds.
    void press(const char* keys) {
        for (const char* k = keys; *k; ++k)
            key(QStringLiteral("CmdNum_%1").arg(QLatin1Char(*k)))->click();
    }
    QString display() { return find<QLineEdit>(calc, QStringLiteral("ALU"))->text(); }
    QString ul() { return text(calc, QStringLiteral("ALUul")); }
    QString um() { return text(calc, QStringLiteral("ALUum")); }
    QString mode() { return text(calc, QStringLiteral("LblMode")); }
    // A perio table of 154 score per µL: the row for 0.37 µL holds 57.
    void calibratePerio() {
        auto& t = state.Calibration.PerioTable;
        // Row r stands for (r - 1) / 100 µL: row 1 is 0 µL with score 0, row 126 is 1.25 µL, whose
        // 192.5 rounds to the even 192.
        for (int r = 1; r <= 126; ++r) {
            t.volume[std::size_t(r)] = float((r - 1) / 100.0);
            t.score[std::size_t(r)] = float(TextNumber::RoundHalfEven(154.0 * (r - 1) / 100.0));
        }
        // 154 * 0.37 = 56.98 rounds to 57, and the neighbouring rows hold 55 and 59, so 57 points
        // to one row. A mismatch returns from this helper only, with PerioCalibrated still unset.
        ASSERT_EQ(t.score[38], 57.0f);
        state.Calibration.PerioCalibrated = true;
    }
    // Dangles once CmdOK has closed the window; OKCloses therefore watches it through a QPointer.
    frmCalculator* calc = nullptr;
};

TEST_F(Calculator, LoadsBorderlessInPerioMode) {
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("PerioCal - Quorvatex Score Quick Converter"));
    EXPECT_TRUE(calc->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(calc->size(), QSize(WindowKit::tw(2430), WindowKit::tw(4050)));
    EXPECT_EQ(calc->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(display(), QStringLiteral("0"));
    // Disabled, so typing cannot go into the box itself; digits arrive through the keypad or
    // through CmdMode, which holds the focus.
    EXPECT_FALSE(find<QLineEdit>(calc, QStringLiteral("ALU"))->isEnabled());
    EXPECT_EQ(mode(), QStringLiteral("Perio"));
    EXPECT_TRUE(key(QStringLiteral("CmdMode"))->hasFocus());

    auto* title = find<QLabel>(calc, QStringLiteral("LblTitle"));
    EXPECT_EQ(title->text(), QStringLiteral("RezudEdev"));
    EXPECT_EQ(title->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(title->font().pointSize(), 18);
    EXPECT_TRUE(title->font().bold() && title->font().italic());
    EXPECT_TRUE(find<QLabel>(calc, QStringLiteral("LblMode"))->font().bold());
    EXPECT_EQ(text(calc, QStringLiteral("Lblul")), QStringLiteral("ul"));
    EXPECT_EQ(text(calc, QStringLiteral("Lblum")), QStringLiteral("um"));
    for (const char* result : {"ALUul", "ALUum"})
        EXPECT_EQ(colour(calc, QLatin1String(result)), QColor(0x80, 0xFF, 0x80));
    EXPECT_EQ(key(QStringLiteral("CmdCalc"))->palette().color(QPalette::Button), QColor(0xC0, 0xC0, 0xFF));
    EXPECT_EQ(key(QStringLiteral("CmdMode"))->palette().color(QPalette::Button), QColor(0xC0, 0xC0, 0xFF));
    EXPECT_EQ(key(QStringLiteral("CmdClear"))->palette().color(QPalette::Button), QColor(0xFF, 0xC0, 0xC0));
    EXPECT_EQ(key(QStringLiteral("CmdAC"))->palette().color(QPalette::Button), QColor(0xFF, 0xC0, 0xC0));
    EXPECT_EQ(key(QStringLiteral("CmdClear"))->text(), QStringLiteral("C"));
    EXPECT_EQ(key(QStringLiteral("CmdAC"))->text(), QStringLiteral("AC"));
    EXPECT_FALSE(key(QStringLiteral("CmdOK"))->icon().isNull());
}

TEST_F(Calculator, KeypadTyping) {
    struct Row {
        const char* keys;
        const char* shown;
    };
    // A digit that would push the score too high is dropped and the rest stays: 2, 20, then 205 is
    // refused, while 200 still fits. A leading 0 is replaced, so "07" shows 7.
    const Row rows[] = {{"205", "20"}, {"199", "199"}, {"1991", "199"}, {"200", "200"},
                        {"0", "0"},    {"00", "0"},    {"07", "7"}};
    for (const Row& row : rows) {
        key(QStringLiteral("CmdClear"))->click();
        press(row.keys);
        EXPECT_EQ(display(), QLatin1String(row.shown)) << row.keys;
        // Clicking a key must hand the focus back to CmdMode, or keyboard typing would stop
        // working after the first click.
        EXPECT_TRUE(key(QStringLiteral("CmdMode"))->hasFocus());
    }
}

TEST_F(Calculator, ACAndClear) {
    calibratePerio();
    press("157");
    key(QStringLiteral("CmdAC"))->click();
    EXPECT_EQ(display(), QStringLiteral("15"));

    key(QStringLiteral("CmdClear"))->click();
    // The table steps from 6 to 8 here (6.16 and 7.7 rounded), so 7 has no row of its own. The
    // test only needs some result on show for CmdAC to wipe.
    press("7");
    key(QStringLiteral("CmdCalc"))->click();
    ASSERT_FALSE(ul().isEmpty());
    // With one digit left, CmdAC falls back to 0 rather than to an empty box, and it takes the old
    // results away too.
    key(QStringLiteral("CmdAC"))->click();
    EXPECT_EQ(display(), QStringLiteral("0"));
    EXPECT_TRUE(ul().isEmpty());
    EXPECT_TRUE(um().isEmpty());

    press("57");
    key(QStringLiteral("CmdCalc"))->click();
    key(QStringLiteral("CmdClear"))->click();
    EXPECT_EQ(display(), QStringLiteral("0"));
    EXPECT_TRUE(ul().isEmpty() && um().isEmpty());
    EXPECT_TRUE(key(QStringLiteral("CmdMode"))->hasFocus());
}

TEST_F(Calculator, CalcAndModeSwitch) {
    calibratePerio();
    press("57");
    key(QStringLiteral("CmdCalc"))->click();
    EXPECT_EQ(ul(), QStringLiteral("0.37"));
    EXPECT_EQ(um(), QStringLiteral("9"));

    // The mode switch keeps the results on show until Calc runs again; the
    // sialo table is not calibrated, so 57 finds no row.
    key(QStringLiteral("CmdMode"))->click();
    EXPECT_EQ(mode(), QStringLiteral("Sialo"));
    EXPECT_EQ(ul(), QStringLiteral("0.37"));
    EXPECT_EQ(display(), QStringLiteral("57"));
    key(QStringLiteral("CmdCalc"))->click();
    EXPECT_EQ(ul(), QStringLiteral("***"));
    EXPECT_EQ(um(), QStringLiteral("***"));
    // Clear resets score and results but not the mode, so this Calc still runs in sialo mode: a
    // score of 0 gives zeros there, not stars.
    key(QStringLiteral("CmdClear"))->click();
    key(QStringLiteral("CmdCalc"))->click();
    EXPECT_EQ(ul(), QStringLiteral("0.00"));
    EXPECT_EQ(um(), QStringLiteral("0"));

    // Back in perio mode the same score converts by the perio table again.
    key(QStringLiteral("CmdMode"))->click();
    EXPECT_EQ(mode(), QStringLiteral("Perio"));
    press("57");
    key(QStringLiteral("CmdCalc"))->click();
    EXPECT_EQ(ul(), QStringLiteral("0.37"));
    EXPECT_EQ(um(), QStringLiteral("9"));
}

TEST_F(Calculator, KeyboardWorksTheKeypadThroughMode) {
    QPushButton* modeKey = key(QStringLiteral("CmdMode"));
    ASSERT_TRUE(modeKey->hasFocus());
    QTest::keyClicks(modeKey, QStringLiteral("157"));
    EXPECT_EQ(display(), QStringLiteral("157"));
    // CmdAC answers to both cases of the letter, going from 157 to 15 to 1, whereas clearing takes
    // only the lowercase c or Ctrl+C.
    QTest::keyClick(modeKey, 'a');
    EXPECT_EQ(display(), QStringLiteral("15"));
    QTest::keyClick(modeKey, 'A');
    EXPECT_EQ(display(), QStringLiteral("1"));
    QTest::keyClicks(modeKey, QStringLiteral("2"));
    QTest::keyClick(modeKey, 'C'); // uppercase C: nothing
    EXPECT_EQ(display(), QStringLiteral("12"));
    QTest::keyClick(modeKey, 'c');
    EXPECT_EQ(display(), QStringLiteral("0"));
    QTest::keyClicks(modeKey, QStringLiteral("9"));
    QTest::keyClick(modeKey, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(display(), QStringLiteral("0"));
    QTest::keyClick(modeKey, 'x');
    EXPECT_EQ(display(), QStringLiteral("0"));
    // The keys went to the focused mode button, yet none of them may have pressed it.
    EXPECT_EQ(mode(), QStringLiteral("Perio"));
}

TEST_F(Calculator, OKCloses) {
    QPointer<frmCalculator> guard(calc);
    key(QStringLiteral("CmdOK"))->click();
    settle();
    EXPECT_TRUE(guard.isNull());
}

} // namespace
