#include "platform/Ui.h"
#include "platform/qt/QtServices.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <map>

namespace platform {

namespace {

const QString kPrintTitle = QStringLiteral("Quorvatex Professional Print");

// Lays the document out in memory and draws it on a QPrinter with QPainter
// when it ends, shrunk evenly so that its widest line and its longest page
// fit the printable area of the paper in use. The orientation can be set
// until the first output. After a failure every further operation does
// nothing and end() reports it once.
class QtPrintDevice : public PrintDevice {
public:
    explicit QtPrintDevice(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}
    ~QtPrintDevice() override { abort(); }

    void setOrientation(int orientation) override {
        orientation_ = orientation;
        if (!started_ && !done_)
            printer_->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    int orientation() const override { return orientation_; }
    void setFontSize(double points) override {
        size_ = points > 0 ? points : 10;
        size_ = QFontInfo(ReportFont(size_, false)).pointSizeF();
        metrics_ = nullptr;
    }
    double fontSize() const override { return size_; }
    void setBold(bool bold) override {
        bold_ = bold;
        metrics_ = nullptr;
    }
    bool bold() const override { return bold_; }
    // A column is as wide as a digit of the current font: a cell of n digits
    // fills n columns, as the report layouts assume. The font's own average
    // width is narrower than its digits, so numbers would run into the next
    // column and be pushed onto the next line.
    double averageCharWidth() const override { return metrics().horizontalAdvance(QLatin1Char('0')); }
    double lineHeight() const override { return metrics().lineSpacing(); }
    double ascent() const override { return metrics().ascent(); }
    double textWidth(const QString& text) const override { return metrics().horizontalAdvance(text); }
    double pageWidth() const override { return printer_->pageRect(QPrinter::DevicePixel).width(); }
    double pageHeight() const override { return printer_->pageRect(QPrinter::DevicePixel).height(); }

    void drawText(const PlacedText& text) override {
        if (!start())
            return;
        Page& page = pages_.back();
        page.width = std::max(page.width, text.x + metricsFor(text.size, text.bold).horizontalAdvance(text.text));
        page.height = std::max(page.height, text.y + metricsFor(text.size, text.bold).lineSpacing());
        page.texts.push_back(text);
    }
    void drawImage(const QImage& image) override {
        if (!start() || image.isNull())
            return;
        pages_.back().images.push_back(image);
    }
    void drawDocument(const QTextDocument& document) override {
        if (failed_ || done_)
            return;
        if (started_) {
            // A text document lays out its own pages; it cannot share them.
            fail();
            return;
        }
        std::unique_ptr<QTextDocument> copy(document.clone());
        copy->print(printer_.get());
        documentOnly_ = true;
        started_ = true;
    }
    void newPage() override {
        if (start())
            pages_.emplace_back();
    }
    bool end() override {
        if (done_)
            return !failed_;
        done_ = true;
        if (!failed_ && !documentOnly_ && started_)
            drawPages();
        if (!failed_ && printer_->printerState() == QPrinter::Error)
            fail();
        pages_.clear();
        if (failed_)
            tell(QStringLiteral("The report could not be printed.\r\nThe printer reported an error; nothing was printed."),
                 kPrintTitle, Icon::Exclamation);
        return !failed_;
    }
    void abort() override {
        if (done_)
            return;
        done_ = true;
        pages_.clear();
        if (documentOnly_)
            printer_->abort();
    }

    // The scale the pages were (or would be) drawn at.
    double scale() const {
        double scale = 1;
        for (const Page& page : pages_)
            scale = std::min(scale, FitScale(page.width, page.height, pageWidth(), pageHeight()));
        return scale;
    }

private:
    struct Page {
        std::vector<PlacedText> texts;
        std::vector<QImage> images;
        double width = 0;
        double height = 0;
    };

    const QFontMetricsF& metricsFor(double size, bool bold) const {
        const qint64 key = qint64(std::llround(size * 64)) * 2 + (bold ? 1 : 0);
        auto it = metricsCache_.find(key);
        if (it == metricsCache_.end())
            it = metricsCache_.emplace(key, QFontMetricsF(ReportFont(size, bold), printer_.get())).first;
        return it->second;
    }
    const QFontMetricsF& metrics() const {
        if (!metrics_)
            metrics_ = &metricsFor(size_, bold_);
        return *metrics_;
    }
    bool start() {
        if (failed_ || done_ || documentOnly_)
            return false;
        started_ = true;
        return true;
    }
    void drawPages() {
        const double s = scale();
        QPainter painter;
        if (!painter.begin(printer_.get())) {
            fail();
            return;
        }
        const QRectF area(0, 0, pageWidth(), pageHeight());
        for (size_t i = 0; i < pages_.size(); ++i) {
            if (i > 0 && !printer_->newPage()) {
                fail();
                break;
            }
            const Page& page = pages_[i];
            for (const QImage& image : page.images) {
                const QSizeF size = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(QPointF(0, 0), size), image);
            }
            painter.save();
            painter.setClipRect(area);
            painter.scale(s, s);
            double size = -1;
            bool bold = false;
            for (const PlacedText& t : page.texts) {
                if (t.size != size || t.bold != bold) {
                    size = t.size;
                    bold = t.bold;
                    painter.setFont(ReportFont(size, bold));
                }
                painter.drawText(QPointF(t.x, t.y + metricsFor(size, bold).ascent()), t.text);
            }
            painter.restore();
        }
        if (!painter.end())
            fail();
    }
    void fail() { failed_ = true; }

    std::unique_ptr<QPrinter> printer_;
    std::vector<Page> pages_{1};
    mutable std::map<qint64, QFontMetricsF> metricsCache_;
    mutable const QFontMetricsF* metrics_ = nullptr;
    double size_ = 10;
    bool bold_ = false;
    int orientation_ = 1;
    bool started_ = false;
    bool failed_ = false;
    bool done_ = false;
    bool documentOnly_ = false;
};

} // namespace

QFont ReportFont(double points, bool bold) {
    // A narrow face keeps the wide report layouts large on the paper.
    QFont font(QStringLiteral("Liberation Sans Narrow"));
    font.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

std::unique_ptr<PrintDevice> OpenPdfDevice(const QString& path, const QString& documentName,
                                           QPageSize::PageSizeId paper) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(paper));
    printer->setDocName(documentName);
    return std::make_unique<QtPrintDevice>(std::move(printer));
}

std::unique_ptr<PrintDevice> QtPrinterService::open(const QString& documentName) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        // No printer is set up: offer a PDF file instead of failing silently.
        const Answer a = ui().ask(Message{QStringLiteral("No printer is set up on this computer.\r\n"
                                                         "Do you want to save the report as a PDF file instead?"),
                                          kPrintTitle, Icon::Question, Buttons::YesNo, Answer::Yes});
        if (a != Answer::Yes)
            return nullptr;
        FileDialog dlg;
        dlg.title = QStringLiteral("Save Report As PDF");
        dlg.filter = QStringLiteral("PDF Files (*.pdf)|*.pdf");
        dlg.defaultExt = QStringLiteral("pdf");
        dlg.overwritePrompt = true;
        dlg.fileName = documentName + QStringLiteral(".pdf");
        const auto path = ui().saveFile(dlg);
        if (!path)
            return nullptr;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(*path);
    } else {
        printer->setPrinterName(info.printerName());
    }
    printer->setDocName(documentName);
    return std::make_unique<QtPrintDevice>(std::move(printer));
}

} // namespace platform
