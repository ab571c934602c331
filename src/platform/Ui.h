#pragma once

#include <QColor>
#include <QPageSize>
#include <QString>

#include <optional>

// Every message box, input box and common dialog of the program goes through
// this interface, so that tests can answer them from a script.
namespace platform {

enum class Icon { None, Information, Question, Exclamation, Critical };
enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct Message {
    QString text; // lines joined by "\r" or "\r\n" exactly as the program words them
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer defaultAnswer = Answer::Ok;
};

// Settings of one open or save dialog. A window keeps its FileDialog between
// showings: after OK, fileName holds the chosen path, as the dialog object
// keeps the last file name used in it.
struct FileDialog {
    QString title;
    QString initialDir;
    QString filter;       // pairs "description|pattern", for example "PDF Data Files (*.pdf)|*.pdf"
    QString defaultExt;   // without the dot, for example "pdf"
    QString fileName;     // proposed name; after OK the chosen full path
    bool fileMustExist = false;
    bool overwritePrompt = false;
    bool hideReadOnly = false;
};

struct FontChoice {
    QString family;
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;
};

// What the user chose in the printer dialog. It holds for the one print it
// was asked for and never becomes the system's default printer.
struct PrinterChoice {
    QString printerName; // empty: the system's default printer
    int copies = 1;
    QPageSize paper{}; // invalid: the printer's own paper
};

class Ui {
public:
    virtual ~Ui() = default;
    // A modal message box; a box with only an OK button returns Answer::Ok.
    virtual Answer ask(const Message& message) = 0;
    // std::nullopt is the user's Cancel.
    virtual std::optional<QString> openFile(FileDialog& dialog) = 0;
    virtual std::optional<QString> saveFile(FileDialog& dialog) = 0;
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& initial) = 0;
    // The printer dialog, offering the system's printers; std::nullopt is
    // the user's Cancel.
    virtual std::optional<PrinterChoice> printerDialog() = 0;
    virtual std::optional<FontChoice> fontDialog(const FontChoice& initial) = 0;
};

// The chosen name of a save dialog with its default extension (without the
// dot) added unless the name already ends in it, in any case: "St. Clair Mary"
// becomes "St. Clair Mary.pdf", "Doe John.PDF" stays. Unchanged when ext is
// empty.
QString WithDefaultExtension(const QString& name, const QString& ext);

// Shorthand for a message box with an OK button.
Answer tell(const QString& text, const QString& title, Icon icon);

} // namespace platform
