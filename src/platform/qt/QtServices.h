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
    bool printerDialog() override;
    std::optional<FontChoice> fontDialog(const FontChoice& initial) override;
};

class QtPrinterService : public PrinterService {
public:
    std::unique_ptr<PrintDevice> open(const QString& documentName) override;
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

// A print device that writes a PDF file on the given paper instead of
// printing (for reports saved where there is no printer, and for tests).
std::unique_ptr<PrintDevice> OpenPdfDevice(const QString& path, const QString& documentName,
                                           QPageSize::PageSizeId paper = QPageSize::Letter);

// Installs all of the above. The application name, set before, is the title
// of boxes shown without one and names the settings store.
void InstallQtServices();

// Turns a "description|pattern|description|pattern" filter into Qt's form.
QString QtFilter(const QString& filter);

} // namespace platform
