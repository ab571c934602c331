#pragma once

#include <QImage>
#include <QPicture>
#include <QRectF>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

namespace platform {

// Paints a drawing over area with painter, in the device's own units: lines
// and text go to the device as they are, at its resolution.
using PagePainter = std::function<void(QPainter& painter, const QRectF& area)>;

// What the printer needs of a page device. Lengths are in the device's own
// units; fonts are the device's default face at the size asked for.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual void setOrientation(int orientation) = 0; // 1 portrait, 2 landscape
    virtual int orientation() const = 0;
    virtual void setFontSize(double points) = 0;
    virtual double fontSize() const = 0; // the size the device actually uses
    virtual void setBold(bool bold) = 0;
    virtual bool bold() const = 0;
    virtual double averageCharWidth() const = 0;
    virtual double lineHeight() const = 0;
    virtual double textWidth(const QString& text) const = 0;
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;
    // Draws text with its top-left corner at (x, y) on line `line` (1-based)
    // of the current page, cut at the right edge of the printable area.
    virtual void drawText(int line, double x, double y, const QString& text) = 0;
    // Prints a picture scaled to the printable width, keeping its proportions.
    virtual void drawImage(const QImage& image) = 0;
    // Prints a formatted text document, which lays out its own pages.
    virtual void drawDocument(const QTextDocument& document) = 0;
    // Prints a drawing over the printable area of the page. A device that
    // cannot hand out a painter gets the drawing as a picture (drawImage).
    virtual void drawPainting(const PagePainter& paint);
    virtual void newPage() = 0;
    // Ends the document and releases it to the printer; false when that failed.
    virtual bool end() = 0;
    virtual void abort() = 0;
};

// Hands out a device for one document; null when there is no printer to use
// or the user gave up choosing one (the command then ends quietly).
class PrinterService {
public:
    virtual ~PrinterService() = default;
    virtual std::unique_ptr<PrintDevice> open(const QString& documentName) = 0;
};

// One item of a print list.
struct PrintItem {
    enum class Kind { Tab, Text, Number };
    Kind kind;
    int column = 0;
    QString text;
    double number = 0;

    PrintItem(const QString& t) : kind(Kind::Text), text(t) {}
    PrintItem(const char* t) : kind(Kind::Text), text(QString::fromUtf8(t)) {}
    PrintItem(int n) : kind(Kind::Number), number(n) {}
    PrintItem(double n) : kind(Kind::Number), number(n) {}

    static PrintItem tab(int column) {
        PrintItem i{QString()};
        i.kind = Kind::Tab;
        i.column = column;
        return i;
    }
};
inline PrintItem Tab(int column) { return PrintItem::tab(column); }

// Whether a print list ends its line or, like a trailing semicolon, leaves
// the print position on it for the next list.
enum class LineEnd { NewLine, Keep };

// The print position model over a device:
// - items of a list follow one another on the line; the line ends after the
//   list unless it is kept; an empty list ends the line (a blank line when it
//   was empty);
// - Tab(n) moves to column n (a column is the average character width of the
//   current font; column 1 is the left margin, below 1 counts as 1); when the
//   position is already past column n, the text goes to column n of the next
//   line;
// - a number prints as its sign position (blank when not negative), its
//   shortest text and one blank; texts print as they are;
// - text past the right edge is cut; a line that would pass the bottom edge
//   starts a new page;
// - endDoc after newPage adds no empty page.
class Printer {
public:
    explicit Printer(std::unique_ptr<PrintDevice> device);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    void setOrientation(int orientation);
    void setFontSize(double points);
    double fontSize() const;
    void setFontBold(bool bold);
    bool fontBold() const;

    void print(std::initializer_list<PrintItem> items = {}, LineEnd end = LineEnd::NewLine);
    void print(const std::vector<PrintItem>& items, LineEnd end = LineEnd::NewLine);
    void printImage(const QImage& image);
    void printDocument(const QTextDocument& document);
    void printPainting(const PagePainter& paint);
    void newPage();
    // Ends the document; false when the device reported a failure.
    bool endDoc();
    // Drops the document unfinished.
    void abort();

    // Current print position: 1-based column (in the current font) and line.
    int column() const;
    int line() const { return line_; }

private:
    void printItem(const PrintItem& item);
    void endLine();
    void startOutput();

    std::unique_ptr<PrintDevice> device_;
    double x_ = 0;
    double y_ = 0;
    int line_ = 1;
    bool pageHasOutput_ = false;
    bool pendingPage_ = false; // a newPage was asked for and not yet begun
    bool done_ = false;
};

// Keeps every page as a list of texts with their line, column, font size and
// weight, so report layouts can be checked without paper. A column here is
// 0.6 of the font size in points, a line 1.2 of it; the printable area is
// 7.5 x 10 inches (portrait).
struct RecordedText {
    int line;
    int column;
    double fontSize;
    bool bold;
    QString text;
};

// A drawing printed with printPainting: the area it was given and what was
// painted there.
struct RecordedDrawing {
    QRectF area;
    QPicture picture;
};

struct RecordedDocument {
    QString name;
    int orientation = 1;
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
};

class RecordingDevice : public PrintDevice {
public:
    explicit RecordingDevice(RecordedDocument& document) : doc_(document) {}
    void setOrientation(int orientation) override { doc_.orientation = orientation; }
    int orientation() const override { return doc_.orientation; }
    void setFontSize(double points) override { size_ = points; }
    double fontSize() const override { return size_; }
    void setBold(bool bold) override { bold_ = bold; }
    bool bold() const override { return bold_; }
    double averageCharWidth() const override { return 0.6 * size_; }
    double lineHeight() const override { return 1.2 * size_; }
    double textWidth(const QString& text) const override { return averageCharWidth() * double(text.size()); }
    double pageWidth() const override { return doc_.orientation == 2 ? 720 : 540; }
    double pageHeight() const override { return doc_.orientation == 2 ? 540 : 720; }
    void drawText(int line, double x, double y, const QString& text) override;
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
};

// Records every document printed, in order.
class RecordingPrinterService : public PrinterService {
public:
    std::unique_ptr<PrintDevice> open(const QString& documentName) override;
    std::vector<std::unique_ptr<RecordedDocument>> documents;
    bool available = true; // false: behaves as if no printer could be had
};

// Starts a document on the installed printer service; null when none.
std::unique_ptr<Printer> StartDocument(const QString& documentName);

} // namespace platform
