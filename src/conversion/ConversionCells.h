#pragma once

#include "kit/AppState.h"

#include <QChar>
#include <QColor>
#include <QString>

// The three texts that show one score converted on screen: the score, the
// volume in µL and the thickness in µm. Every conversion view and the score
// tables' cell click fill their cells from here.
struct ConversionCells {
    QString score;     // empty for a score of 0
    QString volume;    // "0.00" form; "***" beyond the standard curve
    QString thickness; // whole micrometres, rounded down; "***" beyond the curve
    bool exceedsCurve = false;

    friend bool operator==(const ConversionCells&, const ConversionCells&) = default;
};

// Converts a whole score through the paper's lookup table. A score of 0 (no
// reading) gives three empty texts; a score the table cannot convert gives the
// score and "***" twice; otherwise the score in decimal, the volume with two
// decimals and the thickness rounded down.
ConversionCells FormatConversion(const AppState& state, Paper paper, double whole);
// The same for a score as stored (a site field of a tooth record, "45  "): the
// score cell shows the stored text itself, the conversion uses its whole score
// (patient/Readings.h).
ConversionCells FormatStoredConversion(const AppState& state, Paper paper, QStringView stored);

// Score, µL and µm cells of the six sites of a tooth at a visit, with the
// colour code of each site's band: what the single-tooth window shows.
struct SiteConversion {
    ConversionCells cells;
    QChar code; // the colour code the score box shows
};
SiteConversion ToothSiteConversion(const AppState& state, int tooth, int visit, int site);

// Cells of a sialo site at a visit: its whole score converted, and its stored
// colour code.
SiteConversion SialoSiteConversion(const AppState& state, int site, int visit);

// The average score of a tooth at a visit converted; the score cell shows the
// average, empty for a tooth without readings.
struct ToothConversion {
    int average = 0;
    ConversionCells cells;
    bool bold = false; // an average of 40 (the threshold) or more
};
ToothConversion ToothAverageConversion(const AppState& state, int tooth, int visit);
