#pragma once

#include "platform/Printer.h"
#include "platform/Ui.h"
#include "platform/qt/QtServices.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

// The Qt print device: the program's reports on a printer or in a PDF file.

namespace platform {

inline const QString kPrintTitle = QStringLiteral("Quorvatex Professional Print");

// No text comes nearer to the paper's edge than 10 mm, nor nearer than the
// printer can print. In points, rounded up: page layouts keep whole points,
// and 10 mm (28.35 points) would become 28.
inline constexpr double kLeastMargin = 29;

// Sets the page's margins to what the printer cannot print, and at least
// kLeastMargin on every side, for the orientation the page has now.
inline void KeepMargins(QPrinter& printer) {
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF least = layout.minimumMargins();
    printer.setPageMargins(QMarginsF(std::max(least.left(), kLeastMargin), std::max(least.top(), kLeastMargin),
                                     std::max(least.right(), kLeastMargin),
                                     std::max(least.bottom(), kLeastMargin)),
                           QPageLayout::Point);
}

// Where a device's document goes: a printer, or a PDF file.
struct PrintOutput {
    QString noun;        // what the messages call the document
    QString printerName; // empty for a PDF file
    QString pdfPath;     // the PDF file the user chose
    // Writes the finished PDF, which the printer wrote into a working
    // folder, to pdfPath; null when the printer writes pdfPath itself.
    std::shared_ptr<PdfDestination> destination;
    std::unique_ptr<QTemporaryDir> work;
    QString workFile() const { return work ? work->filePath(QStringLiteral("document.pdf")) : QString(); }
};

// Lays the document out in memory and draws it on a QPrinter with QPainter
// when it ends, shrunk evenly so that its widest line and its longest page
// fit the printable area of the paper in use. The orientation can be set
// until the first output. After a failure every further operation does
// nothing and end() reports it once.
class QtPrintDevice : public PrintDevice {
public:
    QtPrintDevice(std::unique_ptr<QPrinter> printer, PrintOutput output)
        : printer_(std::move(printer)), output_(std::move(output)) {
        KeepMargins(*printer_);
    }
    ~QtPrintDevice() override { abort(); }

    void setOrientation(int orientation) override {
        orientation_ = orientation;
        if (!started_ && !done_) {
            printer_->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
            KeepMargins(*printer_);
        }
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
    // A drawing fills the printable area at the printer's resolution; it
    // is not shrunk with the texts.
    void drawPainting(const PagePainter& paint) override {
        if (!start())
            return;
        pages_.back().paintings.push_back(paint);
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
        QString reason;
        if (!failed_ && started_ && output_.destination)
            savePdf(reason);
        if (failed_)
            reportFailure(reason);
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
        std::vector<PagePainter> paintings;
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
            for (const PagePainter& paint : page.paintings) {
                painter.save();
                painter.setClipRect(area);
                paint(painter, area);
                painter.restore();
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

    // Hands the PDF the printer wrote into the working folder to its
    // destination.
    void savePdf(QString& reason) {
        QFile file(output_.workFile());
        if (!file.open(QIODevice::ReadOnly)) {
            reason = file.errorString();
            fail();
            return;
        }
        const QByteArray pdf = file.readAll();
        if (!output_.destination->save(output_.pdfPath, pdf, reason))
            fail();
    }

    void reportFailure(const QString& reason) {
        const QString what = QStringLiteral("The ") + output_.noun;
        if (output_.printerName.isEmpty()) {
            QString text = what + QStringLiteral(" could not be saved.\r\nThe file ") +
                           QDir::toNativeSeparators(output_.pdfPath) + QStringLiteral(" could not be written");
            text += reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason;
            tell(text, kPrintTitle, Icon::Exclamation);
        } else {
            tell(what + QStringLiteral(" could not be printed.\r\nThe printer reported an error; nothing was printed."),
                 kPrintTitle, Icon::Exclamation);
        }
    }

    std::unique_ptr<QPrinter> printer_;
    PrintOutput output_;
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

} // namespace platform
