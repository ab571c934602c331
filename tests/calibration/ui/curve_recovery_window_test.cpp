/*
 * Checks how the curve window reads its own standards back through the fitted curve. For each
 * standard the recovery table shows the typed score, the volume the curve gives for it and that
 * volume as a percentage of the nominal one; the verdict sums the rows up, the history judges
 * replaced calibrations, and the printed record repeats the figures. The tests type scores, fit,
 * and then read these texts, reopening the window where saved data is meant.
 */
#include "calibration/CalibrationCopies.h"
#include "calibration/qt/frmCalibrate.h"
#include "calibration/qt/frmCurve.h"
#include "support/UiFixture.h"
#include "CurveWindowFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The user's two calibrations: the good one, and the same with 95 typed as
// 150 at 0.75 µL.
const QStringList Good{"30", "55", "95", "130", "160"};
// The second score differs from Good as well, 62 against 55 at 0.50 µL.
const QStringList Wrong{"30", "62", "150", "130", "160"};

class CurveRecoveryWindow : public CurveWindowFixture {
protected:
    static QTableWidget* table(frmCurve* curve) {
        return find<QTableWidget>(curve, QStringLiteral("grdRecovery"));
    }
    // An unset cell reads as an empty text, so a row can be compared as a whole list.
    static QStringList row(frmCurve* curve, int r) {
        QStringList texts;
        for (int c = 0; c < table(curve)->columnCount(); ++c)
            texts << (table(curve)->item(r, c) ? table(curve)->item(r, c)->text() : QString());
        return texts;
    }
    // Column 3 holds the percentage, the cell that is coloured when a recovery is outside.
    static QColor textColour(frmCurve* curve, int r) {
        return table(curve)->item(r, 3)->foreground().color();
    }
    static QString verdict(frmCurve* curve) {
        return find<QLabel>(curve, QStringLiteral("lbl_recovery"))->text();
    }
    static QStringList history(frmCurve* curve) {
        QStringList lines;
        auto* list = find<QListWidget>(curve, QStringLiteral("lstHistory"));
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
};

} // namespace

// A user who types one wrong standard sees which is off, by how much, and
// that the calibration does not meet the rule, before Done; Done still
// saves what the user chose.
TEST_F(CurveRecoveryWindow, OneWrongStandardIsShownBeforeDone) {
    frmCurve* curve = open(Paper::Perio);
    ASSERT_NE(curve, nullptr);
    // Never calibrated: nothing to read back and nothing to print.
    EXPECT_EQ(table(curve)->rowCount(), 0);
    EXPECT_EQ(verdict(curve), QString());
    EXPECT_FALSE(find<QPushButton>(curve, QStringLiteral("cmdprint"))->isEnabled());
    // The placeholder is an entry of the list itself, so an empty history still counts one line.
    EXPECT_EQ(history(curve), QStringList{"None kept yet."});

    calibrate(curve, Wrong);
    ASSERT_EQ(table(curve)->rowCount(), 5);
    // 0.29 / 0.25 = 116.0 %, left unmarked although it is over 115 %: the lowest standard has a
    // wider limit than the ±15 % of the 0.75 µL row, where 1.20 / 0.75 = 160.0 %.
    EXPECT_EQ(row(curve, 0), (QStringList{"0.25", "30", "0.29", "116.0 %", ""}));
    EXPECT_EQ(row(curve, 2), (QStringList{"0.75", "150", "1.20", "160.0 %", "outside \u00B115 %"}));
    // The curve does not reach a score of 160, so there is no volume and no percentage; the row
    // still counts as outside.
    EXPECT_EQ(row(curve, 4), (QStringList{"1.25", "160", "beyond the curve", "", "outside: no volume"}));
    // Row 0 is within its limit, so its colour serves as the unmarked one for the comparisons
    // below.
    const QColor plain = textColour(curve, 0);
    EXPECT_NE(textColour(curve, 2), plain) << "an outside recovery is marked in colour";
    EXPECT_EQ(table(curve)->item(2, 3)->background().color(), QColor(255, 226, 226))
        << "its background is its own, so the mark reads on any palette";
    EXPECT_TRUE(verdict(curve).startsWith(QStringLiteral("Does not meet the acceptance rule: 1 of 5")))
        << verdict(curve).toStdString();
    EXPECT_TRUE(find<QPushButton>(curve, QStringLiteral("cmdprint"))->isEnabled());
    EXPECT_TRUE(find<QPushButton>(curve, QStringLiteral("Cmdone"))->isEnabled());

    // Retyped: every standard within, and the rule met.
    calibrate(curve, Good);
    EXPECT_EQ(row(curve, 1), (QStringList{"0.50", "55", "0.48", "96.0 %", ""}));
    // The marks of the previous fit must be gone, not just the texts replaced.
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(textColour(curve, r), plain) << "row " << r;
    EXPECT_EQ(verdict(curve),
              QStringLiteral("Meets the acceptance rule: 5 of 5 standards within their limits."));

    // The wrong one saved after all, then replaced: the history names both.
    calibrate(curve, Wrong);
    done(curve);
    // An hour passes between the two savings, so that they do not share a time.
    clock->time = clock->time.addSecs(3600);
    curve = open(Paper::Perio);
    EXPECT_TRUE(verdict(curve).startsWith(QStringLiteral("Does not meet")))
        << "the saved calibration's figures";
    calibrate(curve, Good);
    done(curve);
    curve = open(Paper::Perio);
    // Only the replaced calibration is listed; the one now in force is judged by the verdict line
    // instead.
    EXPECT_EQ(history(curve),
              QStringList{"PerioCal 2026-12-15 1100: 1.25 \u00B5L beyond the curve, does not meet "
                          "the rule"});
    EXPECT_TRUE(verdict(curve).startsWith(QStringLiteral("Meets")));
}

TEST_F(CurveRecoveryWindow, PrintsTheRecordOfTheCurveShown) {
    // The date appears in the printed heading and in the proposed file name, so the clock is
    // fixed.
    clock->time = QDateTime(QDate(2027, 1, 5), QTime(9, 30, 12));
    frmCurve* curve = open(Paper::Perio);
    calibrate(curve, Wrong);
    click(curve, QStringLiteral("cmdprint"));
    settle();
    ASSERT_EQ(printers->documents.size(), 1u);
    const platform::RecordedDocument& d = *printers->documents.front();
    EXPECT_EQ(d.name, QStringLiteral("Calibration Record"));
    EXPECT_EQ(d.pages.size(), 1u);
    // Done was not clicked, so the record has to say that its figures come from an unsaved fit.
    EXPECT_NE(d.find(1, QStringLiteral("Printed 2027-01-05 09:30, a fit not saved yet")), nullptr);
    EXPECT_NE(d.find(1, QStringLiteral("160.0 %")), nullptr) << "the figures of the window";
    EXPECT_EQ(d.drawings.size(), 1u) << "the curve with its points";
    EXPECT_TRUE(d.ended);
    ASSERT_EQ(printers->requests.size(), 1u);
    // Asserted before the next check reads the proposed name through this pointer.
    ASSERT_NE(printers->requests.front().pdf, nullptr) << "a PDF file is offered without a printer";
    EXPECT_EQ(printers->requests.front().pdf->proposedName(),
              QStringLiteral("PerioCal - Calibration Record 2027-01-05.pdf"));
    EXPECT_TRUE(ui->messages.empty());
}
