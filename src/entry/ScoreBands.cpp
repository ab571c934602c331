#include "entry/ScoreBands.h"

namespace {
// Band 1..4 of a score, 0 outside 1..200.
int band(int score) {
    if (score < 1 || score > MaxScore)
        return 0;
    if (score <= ThresholdScore)
        return 1;
    if (score <= 80)
        return 2;
    if (score <= 120)
        return 3;
    return 4;
}
} // namespace

QChar PerioBandCode(int score) {
    return QChar(u'0' + band(score));
}

QChar PerioToothCode(int average, bool anySiteSelected) {
    if (average == 0)
        return anySiteSelected ? QChar(u'5') : QChar(u'0');
    return PerioBandCode(average);
}

QChar SialoBandCode(int score) {
    const int b = band(score);
    return b == 0 ? QChar(u'0') : QChar(u'0' + (5 - b));
}

QChar SialoSiteCode(int score, QChar currentCode) {
    if (score == 0)
        return currentCode == u'C' ? QChar(u'0') : QChar(u'5');
    return SialoBandCode(score);
}
