/*
 * Turns print calls into data that can be read back. The service's open() creates and owns a
 * RecordedDocument and returns a device holding only a reference to it, so the service must
 * outlive its devices. Text goes to the last page, while drawings and text documents go to lists
 * of their own.
 */
#include "support/RecordingPrinter.h"

#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace platform {

QString RecordedDocument::pageText(int page) const {
    if (page < 1 || page > int(pages.size()))
        return {};
    QString out;
    int lastLine = 0;
    for (const RecordedText& t : pages[size_t(page - 1)]) {
        if (lastLine != 0 && t.line != lastLine)
            out += QLatin1Char('\n');
        lastLine = t.line;
        out += t.text;
    }
    return out;
}

// The pointer leads into the page's vector, so adding text to that page can invalidate it.
const RecordedText* RecordedDocument::find(int page, const QString& text) const {
    if (page < 1 || page > int(pages.size()))
        return nullptr;
    for (const RecordedText& t : pages[size_t(page - 1)])
        if (t.text == text)
            return &t;
    return nullptr;
}

double RecordingDevice::textWidth(const QString& text) const {
    double width = 0;
    // At size 10 with a dashWidth of 0.3, "a-b" measures 6 + 3 + 6 = 15 points.
    for (const QChar c : text)
        width += size_ * (c == QLatin1Char('-')   ? doc_.dashWidth
                          : c == QLatin1Char(' ') ? doc_.blankWidth
                                                  : 0.6);
    return width;
}

void RecordingDevice::drawText(const PlacedText& t) {
    started_ = true;
    // textWidth() measures with size_, so the text's own size is lent to it and the caller's font
    // size put back.
    const double size = size_;
    size_ = t.size;
    const double width = textWidth(t.text);
    size_ = size;
    // Columns count from 1: x = 72 at size 10 gives 72 / 6 + 1 = 13.
    RecordedText r{t.line, int(std::lround(t.x / (0.6 * t.size))) + 1, t.size, t.bold, t.text, t.x, t.y,
                   width};
    doc_.pages.back().push_back(std::move(r));
}

double RecordedDocument::width(int page) const {
    double w = 0;
    if (page >= 1 && page <= int(pages.size()))
        for (const RecordedText& t : pages[size_t(page - 1)])
            w = std::max(w, t.x + t.width());
    return w;
}

double RecordedDocument::height(int page) const {
    double h = 0;
    if (page >= 1 && page <= int(pages.size()))
        for (const RecordedText& t : pages[size_t(page - 1)])
            h = std::max(h, t.y + t.height());
    return h;
}

void RecordingDevice::drawPainting(const PagePainter& paint) {
    started_ = true;
    RecordedDrawing drawing;
    drawing.area = QRectF(0, 0, pageWidth(), pageHeight());
    {
        // The inner block ends the painter, which completes the picture before it is moved away.
        QPainter painter(&drawing.picture);
        paint(painter, drawing.area);
    }
    doc_.drawings.push_back(std::move(drawing));
}

void RecordingDevice::drawDocument(const QTextDocument& document) { doc_.documents.push_back(document.toPlainText()); }

std::unique_ptr<PrintDevice> RecordingPrinterService::open(const DocumentRequest& request) {
    requests.push_back(request);
    if (!available)
        return nullptr;
    // Each document has its own allocation, so the devices' references stay valid when the vector
    // grows.
    documents.push_back(std::make_unique<RecordedDocument>());
    documents.back()->name = request.name;
    if (request.printer)
        documents.back()->printerName = request.printer->printerName;
    return std::make_unique<RecordingDevice>(*documents.back());
}

} // namespace platform
