#pragma once

#include <QChar>

// Score bands that turn a score into a colour code ("1".."4"), shared by the
// sample-entry windows, the conversion views and the score tables.

// A site scoring above this counts as above threshold; it is also the top of
// the lowest band.
inline constexpr int ThresholdScore = 40;
inline constexpr int MaxScore = 200;

// Perio: 1..40 "1", 41..80 "2", 81..120 "3", 121..200 "4"; anything else
// (0 included) "0". A score of 0 is decided by the caller.
QChar PerioBandCode(int score);

// The code of a tooth from its average score: the perio band, or for an
// average of 0 "5" when any site is selected and "0" when none is.
QChar PerioToothCode(int average, bool anySiteSelected);

// Sialo: the perio bands reversed, 1..40 "4" down to 121..200 "1"; anything
// else "0". A score of 0 is decided by the caller.
QChar SialoBandCode(int score);

// The code of a sialo site: the sialo band, or for a score of 0 "0" when the
// site was cleared (its current code is "C") and "5" otherwise.
QChar SialoSiteCode(int score, QChar currentCode);
