#include "platform/Ui.h"
#include "platform/qt/QtServices.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace platform {

namespace {

const QString kPrintTitle = QStringLiteral("Quorvatex Professional Print");

// Draws on a QPrinter with QPainter. The painter starts with the first output,
// so the orientation can still be set before that. After a failure every
// further operation does nothing and end() reports it once.
class QtPrintDevice : public PrintDevice {
public:
    explicit QtPrintDevice(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
        font_.setPointSizeF(10);
    }
    ~QtPrintDevice() override { abort(); }

    void setOrientation(int orientation) override {
        orientation_ = orientation;
        if (!painter_.isActive())
            printer_->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    int orientation() const override { return orientation_; }
    void setFontSize(double points) override {
        font_.setPointSizeF(points > 0 ? points : 10);
        applyFont();
    }
    double fontSize() const override { return QFontInfo(font_).pointSizeF(); }
    void setBold(bool bold) override {
        font_.setBold(bold);
        applyFont();
    }
    bool bold() const override { return font_.bold(); }
    double averageCharWidth() const override { return metrics().averageCharWidth(); }
    double lineHeight() const override { return metrics().lineSpacing(); }
    double textWidth(const QString& text) const override { return metrics().horizontalAdvance(text); }
    double pageWidth() const override { return printer_->pageRect(QPrinter::DevicePixel).width(); }
    double pageHeight() const override { return printer_->pageRect(QPrinter::DevicePixel).height(); }

    void drawText(int, double x, double y, const QString& text) override {
        if (!begin())
            return;
        painter_.setClipRect(QRectF(0, 0, pageWidth(), pageHeight()));
        painter_.drawText(QPointF(x, y + metrics().ascent()), text);
    }
    void drawImage(const QImage& image) override {
        if (!begin() || image.isNull())
            return;
        const QSizeF page(pageWidth(), pageHeight());
        const QSizeF size = QSizeF(image.size()).scaled(page, Qt::KeepAspectRatio);
        painter_.drawImage(QRectF(QPointF(0, 0), size), image);
    }
    void drawDocument(const QTextDocument& document) override {
        if (failed_)
            return;
        if (painter_.isActive())
            painter_.end();
        std::unique_ptr<QTextDocument> copy(document.clone());
        copy->print(printer_.get());
        documentOnly_ = true;
    }
    void drawPainting(const PagePainter& paint) override {
        if (!begin())
            return;
        const QRectF area(0, 0, pageWidth(), pageHeight());
        painter_.save();
        painter_.setClipRect(area);
        paint(painter_, area);
        painter_.restore();
    }
    void newPage() override {
        if (begin() && !printer_->newPage())
            fail();
    }
    bool end() override {
        if (done_)
            return !failed_;
        done_ = true;
        if (painter_.isActive() && !painter_.end())
            fail();
        if (!failed_ && printer_->printerState() == QPrinter::Error)
            fail();
        if (failed_)
            tell(QStringLiteral("The report could not be printed.\r\nThe printer reported an error; nothing was printed."),
                 kPrintTitle, Icon::Exclamation);
        return !failed_;
    }
    void abort() override {
        if (done_)
            return;
        done_ = true;
        printer_->abort();
        if (painter_.isActive())
            painter_.end();
    }

private:
    QFontMetricsF metrics() const { return QFontMetricsF(font_, printer_.get()); }
    void applyFont() {
        if (painter_.isActive())
            painter_.setFont(font_);
    }
    bool begin() {
        if (failed_ || done_)
            return false;
        if (painter_.isActive())
            return true;
        if (documentOnly_ || !painter_.begin(printer_.get())) {
            fail();
            return false;
        }
        painter_.setFont(font_);
        return true;
    }
    void fail() { failed_ = true; }

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    QFont font_;
    int orientation_ = 1;
    bool failed_ = false;
    bool done_ = false;
    bool documentOnly_ = false;
};

} // namespace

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
