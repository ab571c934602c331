#pragma once

#include <QChar>

// The colour codes the sample-entry windows write, from the score bands of
// patient/Readings.h.

// Perio: 1..40 "1", 41..80 "2", 81..120 "3", 121..200 "4"; anything else
// (0 included) "0". A score of 0 is decided by the caller.
QChar PerioBandCode(double score);

// The code of a tooth from its average score: the perio band, or for an
// average of 0 "5" when any site is selected and "0" when none is.
QChar PerioToothCode(int average, bool anySiteSelected);

// Sialo: the perio bands reversed, 1..40 "4" down to 121..200 "1"; anything
// else "0". A score of 0 is decided by the caller.
QChar SialoBandCode(double score);

// The code of a sialo site from its whole score: the sialo band, or for a
// score of 0 "0" when the site was cleared (its current code is "C") and "5"
// otherwise.
QChar SialoSiteCode(double score, QChar currentCode);
