/*
 * Turns texts, tabs, numbers and rules into placed runs on the pages of a print device. Texts
 * gather in runs_ until their line ends, because only then are its tallest ascent and height
 * known; flushLine then places and draws them, on a fresh page when the line no longer fits. A
 * break asked for by newPage waits in pendingPage_ until startOutput meets the next output. A
 * document must finish with endDoc, since destroying an unfinished Printer aborts it.
 */
#include "platform/Printer.h"

#include "base/TextNumber.h"
#include "platform/Services.h"

#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace platform {

Printer::Printer(std::unique_ptr<PrintDevice> device) : device_(std::move(device)) {}

Printer::~Printer() {
    if (!done_)
        device_->abort();
}

// The tighter side decides, and nothing is enlarged: 1000 by 500 on a page of 800 by 1000 gives
// 0.8, while anything that fits gives 1.
double FitScale(double width, double height, double pageWidth, double pageHeight) {
    double scale = 1;
    if (width > pageWidth && width > 0)
        scale = std::min(scale, pageWidth / width);
    if (height > pageHeight && height > 0)
        scale = std::min(scale, pageHeight / height);
    return scale;
}

void Printer::setOrientation(int orientation) { device_->setOrientation(orientation); }
void Printer::setFontSize(double points) { device_->setFontSize(points); }
double Printer::fontSize() const { return device_->fontSize(); }
void Printer::setFontBold(bool bold) {
    device_->setBold(bold);
}

// Columns count from 1 in average character widths, matching the Tab item: with a width of 6, an
// x_ of 30 is column 6.
int Printer::column() const { return int(std::lround(x_ / device_->averageCharWidth())) + 1; }

double Printer::layoutWidth() const { return device_->pageWidth() / SmallestPrintScale; }
double Printer::layoutHeight() const { return device_->pageHeight() / SmallestPrintScale; }
double Printer::pageHeight() const { return device_->pageHeight(); }

void Printer::beginPage() {
    device_->newPage();
    x_ = y_ = 0;
    line_ = 1;
    pageHasOutput_ = false;
}

void Printer::startOutput() {
    if (pendingPage_) {
        pendingPage_ = false;
        beginPage();
    }
}

void Printer::flushLine(double height) {
    // At the top of a page even an overtall line is drawn, as another page would give it no more
    // room.
    if (y_ > 0 && y_ + height > layoutHeight() + 1e-6) {
        // beginPage sets x_ to zero, but the line being moved goes on from where it stood.
        const double x = x_;
        beginPage();
        x_ = x;
    }
    for (Run& run : runs_) {
        run.text.line = line_;
        // Lines the baselines up: with ascents of 12 and 8, the smaller run is drawn 4 lower.
        run.text.y = y_ + (runsAscent_ - run.ascent);
        device_->drawText(run.text);
    }
    runs_.clear();
    runsHeight_ = runsAscent_ = 0;
}

void Printer::endLine() {
    startOutput();
    const double height = runs_.empty() ? device_->lineHeight() : runsHeight_;
    flushLine(height);
    y_ += height;
    x_ = 0;
    ++line_;
}

QString Printer::cutToWidth(const QString& text, double room) const {
    if (room <= 0)
        return {};
    if (device_->textWidth(text) <= room)
        return text;
    // Start from the average width's guess and correct it either way.
    qsizetype n = std::min<qsizetype>(text.size(), qsizetype(room / device_->averageCharWidth()));
    while (n > 0 && device_->textWidth(text.left(n)) > room)
        --n;
    while (n < text.size() && device_->textWidth(text.left(n + 1)) <= room)
        ++n;
    return text.left(n);
}

void Printer::moveTo(double x) {
    // A target left of x_ cannot be reached on this line, so it starts the next one; the small
    // tolerance absorbs rounding.
    if (x_ > x + 1e-9)
        endLine();
    x_ = x;
}

void Printer::printText(const QString& text) {
    if (text.isEmpty())
        return;
    const double width = device_->textWidth(text);
    // Only what would need shrinking below the smallest scale is cut.
    const QString shown = x_ + width > layoutWidth() ? cutToWidth(text, layoutWidth() - x_) : text;
    if (!shown.isEmpty()) {
        runs_.push_back(
            Run{PlacedText{line_, x_, y_, device_->fontSize(), device_->bold(), shown}, device_->ascent()});
        runsHeight_ = std::max(runsHeight_, device_->lineHeight());
        runsAscent_ = std::max(runsAscent_, runs_.back().ascent);
        pageHasOutput_ = true;
    }
    // Advances by the full width even when the text was cut, so text that follows on this line
    // finds no room and is left out.
    x_ += width;
}

void Printer::printItem(const PrintItem& item) {
    startOutput();
    switch (item.kind) {
    case PrintItem::Kind::Tab:
        moveTo(double(std::max(item.column, 1) - 1) * device_->averageCharWidth());
        break;
    case PrintItem::Kind::Text:
        printText(item.text);
        break;
    case PrintItem::Kind::Number:
        printText(TextNumber::PrintedNumber(item.number));
        break;
    }
}

Span Printer::columns(int first, int last) const {
    const double column = device_->averageCharWidth();
    return Span{double(std::max(first, 1) - 1) * column, double(std::max(last, 1)) * column};
}

void Printer::printRule(const Span& span, LineEnd end) {
    startOutput();
    const double dash = device_->textWidth(QStringLiteral("-"));
    if (span.width() > 0 && dash > 0) {
        // The dashes of a string may be set closer than one alone: count
        // them by the width of the whole rule.
        auto miss = [&](qsizetype n) {
            return std::abs(device_->textWidth(QString(n, QLatin1Char('-'))) - span.width());
        };
        // A dash of 6 in a span of 100 starts the count at 17; if dashes in a string take 5 each,
        // the search climbs to 20.
        qsizetype n = std::max<qsizetype>(1, qsizetype(std::lround(span.width() / dash)));
        while (n > 1 && miss(n - 1) < miss(n))
            --n;
        while (miss(n + 1) < miss(n))
            ++n;
        moveTo(std::max(span.left, 0.0));
        printText(QString(n, QLatin1Char('-')));
    }
    if (end == LineEnd::NewLine)
        endLine();
}

void Printer::printCentred(const QString& text, const Span& span, LineEnd end) {
    startOutput();
    // A text wider than its span sticks out on both sides, but its start is held at the page's
    // left edge.
    moveTo(std::max(0.0, span.left + (span.width() - device_->textWidth(text)) / 2));
    printText(text);
    if (end == LineEnd::NewLine)
        endLine();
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

void Printer::printDocument(const QTextDocument& document) {
    startOutput();
    flushLine(runsHeight_);
    device_->drawDocument(document);
    pageHasOutput_ = true;
}

void Printer::printPainting(const PagePainter& paint) {
    startOutput();
    flushLine(runsHeight_);
    device_->drawPainting(paint);
    pageHasOutput_ = true;
}

void Printer::newPage() {
    // Texts still on the line belong to the page that ends here.
    if (!runs_.empty())
        flushLine(runsHeight_);
    // The page is begun only when something is printed on it, so a document
    // ending right after newPage has no empty last page.
    if (pendingPage_)
        device_->newPage();
    // A second call before any output has just begun a page on the device, so two calls in a row
    // leave a blank page.
    pendingPage_ = true;
}

bool Printer::endDoc() {
    if (!runs_.empty())
        flushLine(runsHeight_);
    // Set whatever end() returns, so the destructor does not abort a document already ended.
    done_ = true;
    return device_->end();
}

void Printer::abort() {
    runs_.clear();
    if (!done_)
        device_->abort();
    done_ = true;
}

std::unique_ptr<Printer> StartDocument(const DocumentRequest& request) {
    auto device = printers().open(request);
    if (!device)
        return nullptr;
    return std::make_unique<Printer>(std::move(device));
}

} // namespace platform
