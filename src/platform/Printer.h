#pragma once

#include "platform/Ui.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextDocument;

namespace platform {

// Paints a drawing over area with painter, in the device's own units: lines
// and text go to the device as they are, at its resolution.
using PagePainter = std::function<void(QPainter& painter, const QRectF& area)>;

// One text as the printer places it: the top-left corner of the text on the
// page, the line it stands on (1-based) and its font.
struct PlacedText {
    int line = 1;
    double x = 0;
    double y = 0;
    double size = 10;
    bool bold = false;
    QString text;
};

// Text is never set smaller than this share of its size: a page that would
// need more shrinking is cut at the right and broken at the bottom there.
inline constexpr double SmallestPrintScale = 0.4;

// The scale at which a page whose texts reach width x height fits the
// printable area: 1 when it fits already, never more.
double FitScale(double width, double height, double pageWidth, double pageHeight);

// What the printer needs of a page device. Lengths are in the device's own
// units; fonts are the device's report face at the size asked for.
//
// The printer lays a page out at the fonts' own sizes and may run past the
// printable area (up to 1 / SmallestPrintScale of it); the device shrinks
// the document evenly so that its widest line and its longest page fit.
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
    virtual double ascent() const = 0;
    virtual double textWidth(const QString& text) const = 0;
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;
    // Draws a text on the current page in the font it names.
    virtual void drawText(const PlacedText& text) = 0;
    // Prints a picture scaled to the printable width, keeping its proportions.
    virtual void drawImage(const QImage& image) = 0;
    // Prints a formatted text document, which lays out its own pages.
    virtual void drawDocument(const QTextDocument& document) = 0;
    // Prints a drawing over the printable area of the page.
    virtual void drawPainting(const PagePainter& paint) = 0;
    virtual void newPage() = 0;
    // Ends the document and releases it to the printer; false when that failed.
    virtual bool end() = 0;
    virtual void abort() = 0;
};

// Where a document goes when it is saved as a PDF file because no printer can
// be had. The command that prints supplies it: it knows whose document it is
// and where the program keeps such files.
class PdfDestination {
public:
    virtual ~PdfDestination() = default;
    // The folder the save dialog starts in; made when it is not there yet.
    virtual QString folder() = 0;
    // The file name the save dialog proposes.
    virtual QString proposedName() const = 0;
    // Why the PDF may not be written to path (the message shown before the
    // dialog comes back), or an empty text when it may.
    virtual QString refusal(const QString& path) const = 0;
    // Writes the finished PDF to path, whole or not at all; false with the
    // system's reason in error.
    virtual bool save(const QString& path, const QByteArray& pdf, QString& error) = 0;
};

// One document to print.
struct DocumentRequest {
    QString name;                          // the print job's name
    QString noun = QStringLiteral("report"); // what the messages call it: "report", "chart", "notes"
    std::optional<PrinterChoice> printer;  // chosen in the printer dialog; none: the default printer
    std::shared_ptr<PdfDestination> pdf;   // offered where no printer can be had; null: nothing is offered
};

// Hands out a device for one document; null when there is no printer to use
// or the user gave up choosing one (the command then ends quietly), or when
// the printer cannot take it (the user has been told).
class PrinterService {
public:
    virtual ~PrinterService() = default;
    virtual std::unique_ptr<PrintDevice> open(const DocumentRequest& request) = 0;
    // Whether the system has any printer to choose in the printer dialog.
    virtual bool anyPrinter() const = 0;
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

// A stretch of a line, in the device's units from the left margin: what a
// table or a group of its columns takes across the page, whatever the fonts
// of its texts.
struct Span {
    double left = 0;
    double right = 0;
    double width() const { return right - left; }
};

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
// - a line is as high as its largest text (the current font's height when it
//   holds none), and the texts of a line share one baseline;
// - the device shrinks the pages to fit the paper; only text that would
//   need shrinking below SmallestPrintScale is cut at the right, and only a
//   line that would pass the bottom edge there starts a new page;
// - endDoc after newPage adds no empty page.
//
// Rules and centred texts are placed by the device's widths instead of by
// columns: a dash or a blank is narrower than a column in most fonts, and a
// text of n characters is seldom n columns wide.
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

    void print(std::initializer_list<PrintItem> items = {}, LineEnd end = LineEnd::NewLine);
    void print(const std::vector<PrintItem>& items, LineEnd end = LineEnd::NewLine);
    // The stretch columns first..last take in the current font, from the left
    // edge of first to the right edge of last.
    Span columns(int first, int last) const;
    // A dashed rule over span in the current font: as many dashes as come
    // nearest to its width, from its left end. Placed like a text at that
    // position (on the next line when the position is already past it).
    void printRule(const Span& span, LineEnd end = LineEnd::NewLine);
    // Text centred over span (starting no further left than the margin),
    // placed like a text at that position.
    void printCentred(const QString& text, const Span& span, LineEnd end = LineEnd::NewLine);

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

    // The widest and longest a page may be laid out before cutting and
    // breaking: the printable area at SmallestPrintScale.
    double layoutWidth() const;
    double layoutHeight() const;
    // The printable area of the page and the top of the current line on
    // it, in the device's units: where a page that fits unshrunk has room
    // left for a drawing.
    double pageHeight() const;
    double lineTop() const { return y_; }

private:
    struct Run {
        PlacedText text;
        double ascent;
    };
    void printItem(const PrintItem& item);
    // Moves the position to x, going to the next line when it is past x.
    void moveTo(double x);
    void printText(const QString& text);
    void endLine();
    void startOutput();
    void beginPage();
    // Draws the texts of the current line; a line that would pass the
    // bottom first begins a new page.
    void flushLine(double height);
    QString cutToWidth(const QString& text, double room) const;

    std::unique_ptr<PrintDevice> device_;
    double x_ = 0;
    double y_ = 0;
    int line_ = 1;
    bool pageHasOutput_ = false;
    bool pendingPage_ = false; // a newPage was asked for and not yet begun
    bool done_ = false;
    std::vector<Run> runs_;       // texts of the current line, not drawn yet
    double runsHeight_ = 0;       // the largest line height among them
    double runsAscent_ = 0;       // the largest ascent among them
};

// Starts a document on the installed printer service; null when none.
std::unique_ptr<Printer> StartDocument(const DocumentRequest& request);

} // namespace platform
