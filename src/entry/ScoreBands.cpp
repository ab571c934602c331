/*
 * Turns scores into one-character colour codes, settling a score of 0 from the site's selection or
 * current code before the shared bands are asked for the rest.
 */
#include "entry/ScoreBands.h"

#include "patient/Readings.h"

QChar PerioBandCode(double score) {
    return BandCode(Paper::Perio, score);
}

QChar PerioToothCode(int average, bool anySiteSelected) {
    if (average == 0)
        return anySiteSelected ? QChar(u'5') : QChar(u'0');
    return PerioBandCode(average);
}

QChar SialoBandCode(double score) {
    return BandCode(Paper::Sialo, score);
}

QChar SialoSiteCode(double score, QChar currentCode) {
    if (score == 0)
        return currentCode == u'C' ? QChar(u'0') : QChar(u'5');
    return SialoBandCode(score);
}
