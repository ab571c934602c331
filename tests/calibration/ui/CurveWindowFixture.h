#pragma once

#include "calibration/qt/frmCalibrate.h"
#include "calibration/qt/frmCurve.h"
#include "support/UiFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

// The standard curve window as the user reaches it: System > Calibrate, one
// paper ticked, Calibrate; the scores typed into its boxes; Done.
class CurveWindowFixture : public UiFixture {
protected:
    // Opens the standard curve window for a paper from the calibration
    // dialog, as the user does, and makes it the active window.
    frmCurve* open(Paper paper) {
        dialog = WindowRegistry::instance().load<frmCalibrate>();
        dialog->show();
        for (const char* name : {"ChkPeriocal", "ChkSialo"})
            if (auto* box = find<QCheckBox>(dialog, QLatin1String(name)); box && box->isChecked())
                box->click();
        find<QCheckBox>(dialog, paper == Paper::Perio ? QStringLiteral("ChkPeriocal") : QStringLiteral("ChkSialo"))
            ->click();
        click(dialog, QStringLiteral("Cmdcal"));
        frmCurve* curve = find<frmCurve>();
        EXPECT_NE(curve, nullptr);
        EXPECT_TRUE(curve && activate(curve));
        return curve;
    }
    // The scores typed into the window's boxes, then Calibrate.
    void calibrate(frmCurve* curve, const QStringList& scores) {
        for (int i = 1; i <= scores.size(); ++i)
            find<QLineEdit>(curve, QStringLiteral("persial_val_%1").arg(i))->setText(scores.at(i - 1));
        click(curve, QStringLiteral("cmdcal"));
    }
    // Done, and the window gone.
    void done(frmCurve* curve) {
        QPointer<frmCurve> guard(curve);
        click(curve, QStringLiteral("Cmdone"));
        settle();
        EXPECT_TRUE(guard.isNull()) << "Done leaves the window open";
    }
    QPointer<frmCalibrate> dialog;
};
