#pragma once

#include "platform/Printer.h"
#include "platform/Services.h"
#include "platform/Ui.h"

#include <QFont>
#include <QPageSize>

// The real platform services: Qt's message boxes and dialogs, the system's
// default printer (or a PDF file where there is none), QSettings and the
// desktop's browser.
namespace platform {

class QtUi : public Ui {
public:
    Answer ask(const Message& message) override;
    std::optional<QString> openFile(FileDialog& dialog) override;
    std::optional<QString> saveFile(FileDialog& dialog) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& initial) override;
    std::optional<PrinterChoice> printerDialog() override;
    std::optional<FontChoice> fontDialog(const FontChoice& initial) override;
};

// The printer chosen for a document, else the system's default printer; with
// printers but no default, the user picks one in the printer dialog. Where the
// system has no printer, the document may be saved as a PDF file instead.
class QtPrinterService : public PrinterService {
public:
    std::unique_ptr<PrintDevice> open(const DocumentRequest& request) override;
    bool anyPrinter() const override;
};

class QtSettings : public Settings {
public:
    void setValue(const QString& section, const QString& key, const QString& value) override;
    QString value(const QString& section, const QString& key, const QString& fallback = {}) const override;
};

class DesktopShell : public Shell {
public:
    void openUrl(const QString& url) override;
};

// The face the printed reports use, at a point size.
QFont ReportFont(double points, bool bold);

// Installs all of the above. The application name, set before, is the title
// of boxes shown without one and names the settings store.
void InstallQtServices();

// Turns a "description|pattern|description|pattern" filter into Qt's form.
QString QtFilter(const QString& filter);

} // namespace platform
