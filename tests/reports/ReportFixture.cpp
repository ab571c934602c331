#include "ReportFixture.h"
#include "ReportPatient.h"

#include <QStringList>

using namespace platform;

namespace {

// The recording device on paper a hundred times as wide: no report reaches
// its right edge, so nothing is ever cut on it.
class WidePaper : public RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    double pageWidth() const override { return 100 * RecordingDevice::pageWidth(); }
};

// Every text printed, page by page and line by line, in the order printed.
QStringList PrintedTexts(const RecordedDocument& doc) {
    QStringList out;
    for (size_t p = 0; p < doc.pages.size(); ++p)
        for (const RecordedText& t : doc.pages[p])
            out << QStringLiteral("page %1, line %2: %3").arg(p + 1).arg(t.line).arg(t.text);
    return out;
}

} // namespace

void ReportFixture::SetUp() {
    AppFixture::SetUp();
    report_patient::NamedAndCalibrated(state);
}

const RecordedDocument& ReportFixture::print(const Report& report) {
    // As the report face sets them: a dash 0.6 and a blank 0.5 of a column.
    const auto blankDocument = [] {
        RecordedDocument d;
        d.dashWidth = 0.36;
        d.blankWidth = 0.3;
        return d;
    };
    doc = blankDocument();
    Printer printer(std::make_unique<RecordingDevice>(doc));
    EXPECT_TRUE(report(printer, state));
    // The same report on paper too wide to cut anything: every text the
    // paper shows must stand there whole.
    RecordedDocument wide = blankDocument();
    Printer widePrinter(std::make_unique<WidePaper>(wide));
    EXPECT_TRUE(report(widePrinter, state));
    EXPECT_EQ(PrintedTexts(doc), PrintedTexts(wide)) << "texts cut at the right edge of the paper";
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
                // A line's bottom counts only once the next line begins, so texts side by side may
                // differ in height. If one line reaches down to 30, a text of the next line at 29
                // fails and one at 30 passes.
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
