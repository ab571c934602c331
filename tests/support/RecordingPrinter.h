#pragma once

#include "platform/Printer.h"

#include <QPicture>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

// Print devices for tests and benchmarks: pages kept as lists of placed
// texts instead of paper.
namespace platform {

// Keeps every page as a list of texts with their line, column, font size and
// weight, and where they stand, so report layouts can be checked without
// paper. A column here is 0.6 of the font size in points, a line 1.2 of it
// and the ascent 0.9 of it; the printable area is 7.5 x 10 inches (portrait).
// Every character is a column wide, except dashes and blanks when the
// document asks for them narrower (as the report font sets them).
struct RecordedText {
    int line;
    int column;
    double fontSize;
    bool bold;
    QString text;
    double x = 0; // left edge, points
    double y = 0; // top, points
    double w = 0; // width as the device measured it, points

    double width() const { return w; }
    double right() const { return x + w; }
    double centre() const { return x + w / 2; }
    double height() const { return 1.2 * fontSize; }
};

// A drawing printed with printPainting: the area it was given and what was
// painted there.
struct RecordedDrawing {
    QRectF area;
    QPicture picture;
};

struct RecordedDocument {
    QString name;
    QString printerName;      // chosen in the printer dialog; empty: the default printer
    int orientation = 1;      // of the printed pages: as set before the first text
    int lastOrientation = 1;  // as last set, also after the end

    // The widths of a dash and of a blank as shares of the font size: as wide
    // as a column unless a test sets them as the report font has them.
    double dashWidth = 0.6;
    double blankWidth = 0.6;

    std::vector<std::vector<RecordedText>> pages{1};
    std::vector<QString> documents; // plain text of printed text documents
    int images = 0;
    std::vector<RecordedDrawing> drawings;
    bool ended = false;
    bool aborted = false;

    // Texts of one page (1-based) joined per line, for quick comparisons.
    QString pageText(int page) const;
    // The first recorded text on a page equal to text, or nullptr.
    const RecordedText* find(int page, const QString& text) const;
    // How far the texts of a page reach to the right and down.
    double width(int page) const;
    double height(int page) const;
};

class RecordingDevice : public PrintDevice {
public:
    explicit RecordingDevice(RecordedDocument& document) : doc_(document) {}
    void setOrientation(int orientation) override {
        doc_.lastOrientation = orientation;
        if (!started_ && !doc_.ended)
            doc_.orientation = orientation;
    }
    int orientation() const override { return doc_.lastOrientation; }
    void setFontSize(double points) override { size_ = points; }
    double fontSize() const override { return size_; }
    void setBold(bool bold) override { bold_ = bold; }
    bool bold() const override { return bold_; }
    double averageCharWidth() const override { return 0.6 * size_; }
    double lineHeight() const override { return 1.2 * size_; }
    double ascent() const override { return 0.9 * size_; }
    double textWidth(const QString& text) const override;
    double pageWidth() const override { return doc_.orientation == 2 ? 720 : 540; }
    double pageHeight() const override { return doc_.orientation == 2 ? 540 : 720; }
    void drawText(const PlacedText& text) override;
    void drawImage(const QImage&) override { ++doc_.images; }
    void drawDocument(const QTextDocument& document) override;
    void drawPainting(const PagePainter& paint) override;
    void newPage() override { doc_.pages.emplace_back(); }
    bool end() override {
        doc_.ended = true;
        return true;
    }
    void abort() override { doc_.aborted = true; }

private:
    RecordedDocument& doc_;
    double size_ = 10;
    bool bold_ = false;
    bool started_ = false;
};

// Records every document printed, in order.
class RecordingPrinterService : public PrinterService {
public:
    std::unique_ptr<PrintDevice> open(const DocumentRequest& request) override;
    bool anyPrinter() const override { return available; }
    std::vector<std::unique_ptr<RecordedDocument>> documents;
    std::vector<DocumentRequest> requests; // every document asked for, printed or not
    bool available = true; // false: behaves as if the system had no printer
};

} // namespace platform
