#pragma once

#include "calibration/CurveQuality.h"
#include "calibration/StandardRecovery.h"
#include "kit/AppState.h"
#include "platform/Printer.h"

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>

// The printed record of one calibration, for the laboratory's files: the
// paper, when it was printed, each standard read back through the curve
// with its recovery and the verdict of the acceptance rule, the curve's
// coefficients in full, its fit and whether it turns back, and the curve
// drawn with its points, on one page.
namespace reports {

struct CalibrationRecord {
    Paper paper = Paper::Perio;
    QDateTime printedAt;
    bool saved = true; // the saved calibration, or a fit not saved yet
    std::array<float, 5> coefficients{};
    QStringList scores; // the score entries as shown
    CurveQuality quality;
    CalibrationRecovery recovery;
};

// The record of the curve c fitted to the score entries of the paper.
CalibrationRecord MakeCalibrationRecord(Paper paper, const std::array<float, 5>& c,
                                        const QStringList& entries, const QDateTime& printedAt, bool saved);

inline const QString CalibrationRecordTitle = QStringLiteral("Calibration Record");

// "Crevicore/Gingistrip (perio)" or "Salistrip (sialo)".
QString PaperTypeText(Paper paper);

// The finding about the curve's turn: the warning when it turns back, the
// note when it dips below 0 at the start, otherwise that it rises steadily.
QString TurnBackFinding(const CurveQuality& quality);

// Where the curve is drawn on the page: the part of the printable area
// from top down to the room the footer needs.
QRectF CalibrationCurveArea(const QRectF& area, double top);

// Prints the record on one portrait page in the reports' font and columns;
// paintCurve draws the curve with its points over the area it is given
// (the lower part of the page, below the texts). False when printing
// failed.
bool PrintCalibrationRecord(platform::Printer& printer, const CalibrationRecord& record,
                            const platform::PagePainter& paintCurve);

} // namespace reports
