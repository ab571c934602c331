/*
 * Turns the patient record held in the AppState into export text, either as quoted,
 * comma-separated fields or as fields padded out to fixed zones, and returns it encoded.
 * ExportBytes starts a fresh Line for each row, appends the fields in column order and closes it
 * with the end method for that kind of row. Volumes and thicknesses pass through ExportConversion,
 * so both papers mark scores beyond the curve alike.
 */
#include "export/ExportText.h"

#include "base/TextNumber.h"
#include "calibration/Conversion.h"
#include "kit/AnsiCodec.h"
#include "kit/StoredText.h"
#include "patient/Readings.h"

namespace {

// One line of the export in either layout.
class Line {
public:
    explicit Line(bool comma) : comma_(comma) {}

    void text(const QString& value) { field(comma_ ? StorableText(value) : value); }
    void number(double value) {
        field(comma_ ? TextNumber::DoubleText(value) : TextNumber::PrintedNumber(value));
    }
    void single(float value) { field(comma_ ? TextNumber::SingleText(value) : TextNumber::PrintedSingle(value)); }

    // The information line: its last field takes no padding and no comma.
    QString endInformation() {
        if (comma_) {
            line_.chop(1);
        } else {
            // padding_ still holds the blanks added after the last field, so chopping that many
            // leaves the field's own trailing blanks in place.
            line_.chop(padding_);
        }
        return line_ + QStringLiteral("\r\n");
    }
    // The comma after the last field stays here, so the comma layout ends in one more quoted field
    // holding a lone CR; the zone layout keeps its padding and puts the extra CR straight before
    // CR LF.
    QString endVisit() { return line_ + (comma_ ? QStringLiteral("\"\r\"\r\n") : QStringLiteral("\r\r\n")); }

private:
    void field(const QString& value) {
        if (comma_) {
            line_ += QLatin1Char('"') + value + QStringLiteral("\",");
            return;
        }
        // Zones count from the start of the line, so a field longer than a zone runs on into the
        // next. The padding is at least one blank, which keeps neighbouring fields apart.
        line_ += value;
        // On to the next zone start after the field, a full zone when the
        // field ends exactly on one.
        padding_ = ExportZoneWidth - int(line_.size() % ExportZoneWidth);
        line_ += QString(padding_, QLatin1Char(' '));
    }

    bool comma_;
    QString line_;
    int padding_ = 0;
};

void Conversions(Line& line, const ExportedConversion& c, bool volume, bool thickness) {
    if (volume)
        line.single(c.volume);
    if (thickness)
        line.number(c.thickness);
}

} // namespace

ExportedConversion ExportConversion(const AppState& state, Paper paper, double whole, bool volumeToTwoDecimals) {
    const ReadingConversion r = ConvertReading(state, paper, whole);
    ExportedConversion c;
    if (!r.reading)
        return c;
    // -1 in both columns marks a score beyond the curve, unlike the default values returned above
    // when there is no reading.
    if (r.beyondCurve) {
        c.volume = -1;
        c.thickness = -1;
        return c;
    }
    c.volume = float(volumeToTwoDecimals ? TextNumber::RoundHalfEven(r.volume, 2) : r.volume);
    c.thickness = TextNumber::RoundHalfEven(r.thickness);
    return c;
}

QByteArray ExportBytes(const AppState& state, const ExportOptions& o) {
    const PatientRecord& r = state.Patient;
    QString out;
    if (o.patientInfo) {
        Line info(o.comma);
        for (const QString* field : {&r.FirstName, &r.LastName, &r.Address1, &r.Address2, &r.Town, &r.State, &r.Zip,
                                     &r.DoctorName})
            info.text(*field);
        out += info.endInformation();
    }
    // Each visit up to MaxVisits gets a line, whether or not it holds readings, so the line count
    // doesn't depend on the data.
    for (int v = 1; v <= MaxVisits; ++v) {
        Line line(o.comma);
        line.number(v);
        if (o.paper == Paper::Perio) {
            line.text(r.PerioDates[v]);
            for (int t = 1; t <= ToothCount; ++t) {
                if (o.average) {
                    double average = 0;
                    AverageToothScore(state, average, t, v);
                    line.number(average);
                    Conversions(line, ExportConversion(state, Paper::Perio, average, true), o.volume,
                                o.thickness);
                    continue;
                }
                // Conversions wait here because a tooth's columns are grouped: all site scores,
                // then all volumes, then all thicknesses. With six sites and both options on that
                // makes 18 fields, against 3 for an averaged tooth.
                ExportedConversion conversions[SitesPerTooth];
                for (int site = 1; site <= SitesPerTooth; ++site) {
                    const double score = PerioReading(r.PerioData[t][v], site).whole;
                    line.number(score);
                    // Volumes of single perio sites stay unrounded, while averages and sialo
                    // scores ask for two decimals.
                    if (o.volume || o.thickness)
                        conversions[site - 1] = ExportConversion(state, Paper::Perio, score, false);
                }
                if (o.volume)
                    for (const ExportedConversion& c : conversions)
                        line.single(c.volume);
                if (o.thickness)
                    for (const ExportedConversion& c : conversions)
                        line.number(c.thickness);
            }
        } else {
            line.text(r.SialoDates[v]);
            for (int s = 1; s <= SialoSiteCount; ++s) {
                const double score = SialoReading(r.SialoData[s][v]).whole;
                line.number(score);
                if (o.volume || o.thickness)
                    Conversions(line, ExportConversion(state, Paper::Sialo, score, true), o.volume, o.thickness);
            }
        }
        out += line.endVisit();
    }
    return AnsiCodec::encode(out);
}
