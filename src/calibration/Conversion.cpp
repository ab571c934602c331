#include "calibration/Conversion.h"

void ConvertScore(const AppState&, double&, double&, const QString&, const QString&) {}
void ConvertScore(const AppState&, double&, double&, double, const QString&) {}
void AverageToothScore(const AppState&, double&, int, int) {}
std::uint8_t PadScore(const QString&) { return 0; }
std::uint8_t PadScore(double) { return 0; }
