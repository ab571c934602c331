#include "calibration/CalibrationFile.h"

QString CalibrationFileName(Paper paper) {
    return paper == Paper::Perio ? QStringLiteral("PerioCal.ini") : QStringLiteral("SialoCal.ini");
}

void ReadCalibrationFile(AppState&, Paper) {}

void BuildLookupTable(AppState&, Paper) {}

QByteArray CalibrationFileBytes(const AppState&, Paper, const QStringList&) { return {}; }

bool WriteCalibrationFile(const AppState&, Paper, const QStringList&, QString* error) {
    if (error)
        *error = QStringLiteral("not available");
    return false;
}
