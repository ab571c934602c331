#pragma once

#include "app/AppState.h"

#include <QString>
#include <QStringList>

// A calibration whose tables are easy to read: perio scores 0..125 and sialo
// scores 0..149 stand in rows 1.., each worth score / 100 µL (35 -> 0.35 µL,
// 8.75 µm). A score above the last built row cannot be converted.
inline void SampleCalibration(AppState& s) {
    for (int r = 1; r <= 126; ++r) {
        s.Calibration.PerioTable.score[size_t(r)] = float(r - 1);
        s.Calibration.PerioTable.volume[size_t(r)] = float(r - 1) / 100.0f;
    }
    for (int r = 1; r <= 150; ++r) {
        s.Calibration.SialoTable.score[size_t(r)] = float(r - 1);
        s.Calibration.SialoTable.volume[size_t(r)] = float(r - 1) / 100.0f;
    }
    s.Calibration.PerioCalibrated = true;
    s.Calibration.SialoCalibrated = true;
}

// A tooth record with all six sites selected, the colour code and the six
// site texts as typed (left-aligned in four characters).
inline QString ToothRecordText(QChar code, const QStringList& sites) {
    QString r = QStringLiteral("111111") + code;
    for (int k = 0; k < 6; ++k)
        r += (k < sites.size() ? sites[k] : QString()).leftJustified(4, u' ', true);
    return r;
}

// A sialo record: the score right-aligned in three characters and the code.
inline QString SialoRecordText(const QString& score, QChar code) {
    return score.rightJustified(3, u' ', true) + code;
}
