#pragma once

#include <QColor>

#include <initializer_list>

// Text colours that stay readable on faces the desktop's theme chooses.

// The contrast ratio of two colours (1 to 21), by their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);

// The colour nearest to wanted, of its hue, that stands out from each of
// faces by at least ratio: wanted itself when it does, otherwise made darker
// or lighter (whichever reaches the ratio first keeping more of it), black or
// white when neither does.
QColor ReadableOn(const QColor& wanted, std::initializer_list<QColor> faces, double ratio = 4.5);
