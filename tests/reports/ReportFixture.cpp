#include "ReportFixture.h"

#include <QStringList>

using namespace platform;

void ReportFixture::SetUp() {
    AppFixture::SetUp();
    state.Patient.FirstName = QStringLiteral("  Ada ");
    state.Patient.LastName = QStringLiteral("Lovelace");
    // Perio row i: score i + 10 for i / 100 µL, so a score of 45 gives 0.35 µL
    // and anything above 136 has no conversion.
    for (int i = 1; i <= 126; ++i) {
        state.Calibration.PerioTable.score[size_t(i)] = float(i + 10);
        state.Calibration.PerioTable.volume[size_t(i)] = float(i) / 100.0f;
    }
    // Sialo row i: score i for i / 50 µL; above 150 no conversion.
    for (int i = 1; i <= 150; ++i) {
        state.Calibration.SialoTable.score[size_t(i)] = float(i);
        state.Calibration.SialoTable.volume[size_t(i)] = float(i) / 50.0f;
    }
    state.Calibration.PerioCalibrated = state.Calibration.SialoCalibrated = true;
}

const RecordedDocument& ReportFixture::print(const Report& report) {
    doc = RecordedDocument{};
    Printer printer(std::make_unique<RecordingDevice>(doc));
    EXPECT_TRUE(report(printer, state));
    return doc;
}

void ReportFixture::visits(int perio, int sialo) {
    state.Patient.PerioVisitCount = std::uint8_t(perio);
    state.Patient.SialoVisitCount = std::uint8_t(sialo);
    for (int v = 1; v <= perio; ++v)
        state.Patient.PerioDates[size_t(v)] = QStringLiteral("%1/01/26").arg(v, 2, 10, QLatin1Char('0'));
    for (int v = 1; v <= sialo; ++v)
        state.Patient.SialoDates[size_t(v)] = QStringLiteral("%1/02/26").arg(v, 2, 10, QLatin1Char('0'));
}

void ReportFixture::site(int tooth, int visit, int s, const QString& value) {
    ToothRecord& r = state.Patient.PerioData[size_t(tooth)][size_t(visit)];
    r.replace(s, QStringLiteral("1"));
    r.replace(7, QStringLiteral("1"));
    r.replace(4 + 4 * s, value.leftJustified(4));
}

void ReportFixture::sialo(int site, int visit, int score) {
    state.Patient.SialoData[size_t(site)][size_t(visit)] =
        QStringLiteral("%1").arg(score, 3) + QStringLiteral("1");
}

std::vector<RecordedText> ReportFixture::line(int page, int ln) const {
    std::vector<RecordedText> out;
    if (page >= 1 && page <= int(doc.pages.size()))
        for (const RecordedText& t : doc.pages[size_t(page - 1)])
            if (t.line == ln)
                out.push_back(t);
    return out;
}

int ReportFixture::lineOf(int page, const QString& text) const {
    const RecordedText* t = doc.find(page, text);
    return t ? t->line : 0;
}

std::vector<RecordedText> ReportFixture::all(int page, const QString& text) const {
    std::vector<RecordedText> out;
    if (page >= 1 && page <= int(doc.pages.size()))
        for (const RecordedText& t : doc.pages[size_t(page - 1)])
            if (t.text == text)
                out.push_back(t);
    return out;
}

void ReportFixture::expectNoOverlap() const {
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        double lineBottom = 0; // bottom of the texts of the lines so far
        int current = 0;
        double currentBottom = 0;
        for (const RecordedText& t : doc.pages[p]) {
            if (t.line != current) {
                lineBottom = std::max(lineBottom, currentBottom);
                current = t.line;
                currentBottom = 0;
            }
            EXPECT_GE(t.y + 1e-9, lineBottom) << "page " << p + 1 << " line " << t.line << ": "
                                                << t.text.left(20).toStdString();
            currentBottom = std::max(currentBottom, t.y + t.height());
        }
    }
}
