#include "ReportFixture.h"
#include "ReportPatient.h"

#include <QStringList>

using namespace platform;

void ReportFixture::SetUp() {
    AppFixture::SetUp();
    report_patient::NamedAndCalibrated(state);
}

const RecordedDocument& ReportFixture::print(const Report& report) {
    doc = RecordedDocument{};
    // As the report face sets them: a dash 0.6 and a blank 0.5 of a column.
    doc.dashWidth = 0.36;
    doc.blankWidth = 0.3;
    Printer printer(std::make_unique<RecordingDevice>(doc));
    EXPECT_TRUE(report(printer, state));
    EXPECT_EQ(printer.cutTexts(), 0) << "texts cut at the right edge of the paper";
    return doc;
}

void ReportFixture::visits(int perio, int sialo) {
    patient().perioVisits(perio).sialoVisits(sialo).numberedDates();
}

void ReportFixture::site(int tooth, int visit, int s, const QString& value) {
    patient().site(tooth, visit, s, value);
}

void ReportFixture::sialo(int site, int visit, int score) {
    patient().sialoSite(site, visit, u'1', score);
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

std::vector<RecordedText> ReportFixture::rules(int page) const {
    std::vector<RecordedText> out;
    if (page >= 1 && page <= int(doc.pages.size()))
        for (const RecordedText& t : doc.pages[size_t(page - 1)])
            if (t.text.size() > 1 && t.text.count(QLatin1Char('-')) == t.text.size())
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
