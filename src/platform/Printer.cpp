#include "platform/Printer.h"

#include "app/TextNumber.h"
#include "platform/Services.h"

#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace platform {

Printer::Printer(std::unique_ptr<PrintDevice> device) : device_(std::move(device)) {}

Printer::~Printer() {
    if (!done_)
        device_->abort();
}

void Printer::setOrientation(int orientation) { device_->setOrientation(orientation); }
void Printer::setFontSize(double points) { device_->setFontSize(points); }
double Printer::fontSize() const { return device_->fontSize(); }
void Printer::setFontBold(bool bold) { device_->setBold(bold); }
bool Printer::fontBold() const { return device_->bold(); }

int Printer::column() const { return int(std::lround(x_ / device_->averageCharWidth())) + 1; }

void Printer::startOutput() {
    if (pendingPage_) {
        device_->newPage();
        pendingPage_ = false;
        x_ = y_ = 0;
        line_ = 1;
        pageHasOutput_ = false;
    }
    if (y_ > 0 && y_ + device_->lineHeight() > device_->pageHeight()) {
        device_->newPage();
        x_ = y_ = 0;
        line_ = 1;
        pageHasOutput_ = false;
    }
}

void Printer::endLine() {
    startOutput();
    y_ += device_->lineHeight();
    x_ = 0;
    ++line_;
}

void Printer::printItem(const PrintItem& item) {
    startOutput();
    switch (item.kind) {
    case PrintItem::Kind::Tab: {
        const double target = double(std::max(item.column, 1) - 1) * device_->averageCharWidth();
        if (x_ > target + 1e-9)
            endLine();
        x_ = target;
        break;
    }
    case PrintItem::Kind::Text:
    case PrintItem::Kind::Number: {
        const QString text =
            item.kind == PrintItem::Kind::Text ? item.text : TextNumber::PrintedNumber(item.number);
        if (text.isEmpty())
            break;
        device_->drawText(line_, x_, y_, text);
        pageHasOutput_ = true;
        x_ += device_->textWidth(text);
        break;
    }
    }
}

void Printer::print(std::initializer_list<PrintItem> items, LineEnd end) {
    print(std::vector<PrintItem>(items), end);
}

void Printer::print(const std::vector<PrintItem>& items, LineEnd end) {
    for (const PrintItem& item : items)
        printItem(item);
    if (end == LineEnd::NewLine)
        endLine();
}

void Printer::printImage(const QImage& image) {
    startOutput();
    device_->drawImage(image);
    pageHasOutput_ = true;
}

void Printer::printDocument(const QTextDocument& document) {
    startOutput();
    device_->drawDocument(document);
    pageHasOutput_ = true;
}

void Printer::printPainting(const PagePainter& paint) {
    startOutput();
    device_->drawPainting(paint);
    pageHasOutput_ = true;
}

void Printer::newPage() {
    // The page is begun only when something is printed on it, so a document
    // ending right after newPage has no empty last page.
    if (pendingPage_)
        device_->newPage();
    pendingPage_ = true;
}

bool Printer::endDoc() {
    done_ = true;
    return device_->end();
}

void Printer::abort() {
    if (!done_)
        device_->abort();
    done_ = true;
}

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

const RecordedText* RecordedDocument::find(int page, const QString& text) const {
    if (page < 1 || page > int(pages.size()))
        return nullptr;
    for (const RecordedText& t : pages[size_t(page - 1)])
        if (t.text == text)
            return &t;
    return nullptr;
}

void RecordingDevice::drawText(int line, double x, double, const QString& text) {
    const double cw = averageCharWidth();
    const int room = int(std::floor((pageWidth() - x) / cw + 1e-9));
    if (room <= 0)
        return;
    doc_.pages.back().push_back(
        RecordedText{line, int(std::lround(x / cw)) + 1, size_, bold_, text.left(room)});
}

void PrintDevice::drawPainting(const PagePainter& paint) {
    // 150 pixels an inch over a page of the device's proportions.
    const double w = pageWidth();
    const double h = pageHeight();
    if (w <= 0 || h <= 0)
        return;
    const double across = 1500.0;
    QImage image(int(across), int(across * h / w), QImage::Format_RGB32);
    image.setDotsPerMeterX(5906);
    image.setDotsPerMeterY(5906);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paint(painter, QRectF(image.rect()));
    }
    drawImage(image);
}

void RecordingDevice::drawPainting(const PagePainter& paint) {
    RecordedDrawing drawing;
    drawing.area = QRectF(0, 0, pageWidth(), pageHeight());
    {
        QPainter painter(&drawing.picture);
        paint(painter, drawing.area);
    }
    doc_.drawings.push_back(std::move(drawing));
}

void RecordingDevice::drawDocument(const QTextDocument& document) { doc_.documents.push_back(document.toPlainText()); }

std::unique_ptr<PrintDevice> RecordingPrinterService::open(const QString& documentName) {
    if (!available)
        return nullptr;
    documents.push_back(std::make_unique<RecordedDocument>());
    documents.back()->name = documentName;
    return std::make_unique<RecordingDevice>(*documents.back());
}

std::unique_ptr<Printer> StartDocument(const QString& documentName) {
    auto device = printers().open(documentName);
    if (!device)
        return nullptr;
    return std::make_unique<Printer>(std::move(device));
}

} // namespace platform
