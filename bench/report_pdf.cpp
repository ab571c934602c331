// Laying out the largest report, the actual perio conversion table of a
// 25-visit patient (eight pages), into a PDF through the printer and the Qt
// print device, against drawing the same texts at the same places with a
// bare QPainter on a QPdfWriter. The layout into the recording device is
// measured too. Target: report / bare painter <= 1.5.

#include "platform/Printer.h"
#include "platform/qt/QtServices.h"
#include "reports/ConversionReports.h"
#include "support/PatientBuilder.h"
#include "support/PdfDevice.h"
#include "support/RecordingPrinter.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

using namespace platform;

namespace {

// Built once, on the first call, and shared by reference, so the benchmarks lay out the same
// record and their times can be compared.
const AppState& Patient() {
    static AppState state = [] {
        AppState s;
        ClearPatientRecord(s);
        // Perio row i: score i + 10 for i / 100 µL.
        PatientBuilder patient(s);
        patient.name(QStringLiteral("Ada"), QStringLiteral("Lovelace"))
            .lookupTable(Paper::Perio, 11, 136, 100, 10)
            .perioVisits(25);
        for (int v = 1; v <= 25; ++v) {
            patient.perioDate(v, QStringLiteral("%1/01/26").arg(v, 2, 10, QLatin1Char('0')));
            for (int t = 1; t <= ToothCount; ++t) {
                QStringList sites;
                // Scores stay within 1 to 150, so no site is blank or zero. Tooth 1, visit 1, site
                // 1 gives 15 % 150 + 1 = 16; tooth 32, visit 25, site 6 gives 367 % 150 + 1 = 68.
                for (int site = 1; site <= 6; ++site)
                    sites << QString::number((t * 7 + v * 5 + site * 3) % 150 + 1);
                patient.tooth(t, v, u'1', sites);
            }
        }
        return s;
    }();
    return state;
}

// One temporary directory serves the whole run and is removed at exit. Names are fixed, so each
// iteration writes over the file of the one before.
QString PdfPath(const QString& name) {
    static QTemporaryDir dir;
    return dir.filePath(name);
}

// Passes everything on to a device and keeps the texts it was given.
class Tap : public PrintDevice {
public:
    Tap(std::unique_ptr<PrintDevice> inner, std::vector<std::vector<PlacedText>>& pages)
        : inner_(std::move(inner)), pages_(pages) {
        // Starts with one empty page, because drawText appends to pages_.back() and the first text
        // comes before any newPage.
        pages_.assign(1, {});
    }
    void setOrientation(int o) override { inner_->setOrientation(o); }
    int orientation() const override { return inner_->orientation(); }
    void setFontSize(double p) override { inner_->setFontSize(p); }
    double fontSize() const override { return inner_->fontSize(); }
    void setBold(bool b) override { inner_->setBold(b); }
    bool bold() const override { return inner_->bold(); }
    double averageCharWidth() const override { return inner_->averageCharWidth(); }
    double lineHeight() const override { return inner_->lineHeight(); }
    double ascent() const override { return inner_->ascent(); }
    double textWidth(const QString& t) const override { return inner_->textWidth(t); }
    double pageWidth() const override { return inner_->pageWidth(); }
    double pageHeight() const override { return inner_->pageHeight(); }
    void drawText(const PlacedText& t) override {
        pages_.back().push_back(t);
        inner_->drawText(t);
    }
    void drawImage(const QImage& i) override { inner_->drawImage(i); }
    void drawDocument(const QTextDocument& d) override { inner_->drawDocument(d); }
    void drawPainting(const PagePainter& p) override { inner_->drawPainting(p); }
    void newPage() override {
        pages_.emplace_back();
        inner_->newPage();
    }
    bool end() override { return inner_->end(); }
    void abort() override { inner_->abort(); }

private:
    std::unique_ptr<PrintDevice> inner_;
    // Belongs to the caller and must outlive the tap; the texts stay there once the device is
    // gone.
    std::vector<std::vector<PlacedText>>& pages_;
};

void BM_ActualConversionReportIntoPdf(benchmark::State& bench) {
    for (auto _ : bench) {
        // The printer lives for one iteration, so opening the device and tearing it down are
        // timed, as they are for the bare writer.
        Printer printer(OpenPdfDevice(PdfPath(QStringLiteral("report.pdf")), QStringLiteral("report"), QPageSize::Letter));
        benchmark::DoNotOptimize(reports::PrintActualConversions(printer, Patient()));
    }
}
BENCHMARK(BM_ActualConversionReportIntoPdf)->Unit(benchmark::kMillisecond);

void BM_SameTextsWithBarePainterOnPdfWriter(benchmark::State& bench) {
    // The texts and places the report produced, and the scale it drew at.
    std::vector<std::vector<PlacedText>> pages;
    double pageWidth = 0, pageHeight = 0;
    {
        auto tap = std::make_unique<Tap>(
            OpenPdfDevice(PdfPath(QStringLiteral("tap.pdf")), QStringLiteral("tap"), QPageSize::Letter), pages);
        // The printer takes ownership of the tap, so this plain pointer is kept to ask for the
        // page size and is good only while the printer lives.
        Tap* t = tap.get();
        Printer printer(std::move(tap));
        reports::PrintActualConversions(printer, Patient());
        pageWidth = t->pageWidth();
        pageHeight = t->pageHeight();
    }
    // A page break after the last text leaves an empty last entry, which would cost the bare
    // painter a page with nothing on it.
    if (pages.back().empty())
        pages.pop_back();
    // One scale serves all pages: the smallest that any page needs, and never above 1, so nothing
    // is enlarged.
    double scale = 1;
    {
        // Measures text at the same 1200 dpi as the writer in the timed loop, so the extents match
        // what is drawn there. This setup runs before the loop and is not timed.
        QPdfWriter probe(PdfPath(QStringLiteral("probe.pdf")));
        probe.setResolution(1200);
        for (const auto& page : pages) {
            double w = 0, h = 0;
            for (const PlacedText& t : page) {
                const QFontMetricsF m(ReportFont(t.size, t.bold), &probe);
                w = std::max(w, t.x + m.horizontalAdvance(t.text));
                h = std::max(h, t.y + m.lineSpacing());
            }
            scale = std::min(scale, FitScale(w, h, pageWidth, pageHeight));
        }
    }
    for (auto _ : bench) {
        QPdfWriter writer(PdfPath(QStringLiteral("bare.pdf")));
        writer.setResolution(1200);
        // Set before the painter begins, so that the first page already has this layout.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF()));
        QPainter painter(&writer);
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            // scale() multiplies the current transform, so each page starts from the saved one.
            // Without this a scale of 0.8 would become 0.64 on the second page.
            painter.save();
            painter.scale(scale, scale);
            for (const PlacedText& t : pages[i]) {
                const QFont font = ReportFont(t.size, t.bold);
                painter.setFont(font);
                // Recorded places are the top of the line, while drawText takes the baseline,
                // hence the added ascent: a text at y 100 with an ascent of 30 is drawn at 130.
                painter.drawText(QPointF(t.x, t.y + QFontMetricsF(font, &writer).ascent()), t.text);
            }
            painter.restore();
        }
        // Completes the PDF within the timed iteration.
        painter.end();
    }
}
BENCHMARK(BM_SameTextsWithBarePainterOnPdfWriter)->Unit(benchmark::kMillisecond);

void BM_ActualConversionReportIntoRecording(benchmark::State& bench) {
    for (auto _ : bench) {
        // A fresh document each time, so pages do not pile up over iterations; declared before the
        // printer so that it outlives the device recording into it.
        RecordedDocument doc;
        Printer printer(std::make_unique<RecordingDevice>(doc));
        benchmark::DoNotOptimize(reports::PrintActualConversions(printer, Patient()));
    }
}
BENCHMARK(BM_ActualConversionReportIntoRecording)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication has by now taken its own options out of argv, leaving the rest for the
    // benchmark library.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
