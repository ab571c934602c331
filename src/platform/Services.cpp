/*
 * Keeps one registry for the whole process with a slot for each service; the accessors return a
 * reference to what a slot holds and the install overloads replace it. The slots start out filled
 * with fallbacks, so the accessors work before anything is installed. Replacing a service destroys
 * the previous one, so a reference from an accessor must not be kept across an install.
 */
#include "platform/Services.h"

#include "platform/Printer.h"
#include "platform/Ui.h"

#include <QCoreApplication>

namespace platform {
namespace {

// Until something is installed the services do nothing harmful: questions are
// answered with the default button, dialogs are cancelled, nothing is printed.
class NullUi : public Ui {
public:
    // A Yes/No box with default Yes is answered Yes here, but a save dialog that follows is still
    // cancelled, so OfferPdf would open no device.
    Answer ask(const Message& m) override { return m.buttons == Buttons::Ok ? Answer::Ok : m.defaultAnswer; }
    std::optional<QString> openFile(FileDialog&) override { return std::nullopt; }
    std::optional<QString> saveFile(FileDialog&) override { return std::nullopt; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<PrinterChoice> printerDialog() override { return std::nullopt; }
    std::optional<FontChoice> fontDialog(const FontChoice&) override { return std::nullopt; }
};

class NullPrinters : public PrinterService {
public:
    std::unique_ptr<PrintDevice> open(const DocumentRequest&) override { return nullptr; }
    bool anyPrinter() const override { return false; }
};

class SystemClock : public Clock {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
};

class NullShell : public Shell {
public:
    void openUrl(const QString&) override {}
};

struct Registry {
    std::unique_ptr<Ui> ui = std::make_unique<NullUi>();
    std::unique_ptr<PrinterService> printers = std::make_unique<NullPrinters>();
    std::unique_ptr<Settings> settings = std::make_unique<MemorySettings>();
    std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    std::unique_ptr<Shell> shell = std::make_unique<NullShell>();
};

// Built on the first call, so the services can be reached even while other static objects are
// being constructed.
Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

Ui& ui() { return *registry().ui; }
PrinterService& printers() { return *registry().printers; }
Settings& settings() { return *registry().settings; }
Clock& clock() { return *registry().clock; }
Shell& shell() { return *registry().shell; }

// The service must not be null: the accessors dereference the slot unchecked.
void install(std::unique_ptr<Ui> s) { registry().ui = std::move(s); }
void install(std::unique_ptr<PrinterService> s) { registry().printers = std::move(s); }
void install(std::unique_ptr<Settings> s) { registry().settings = std::move(s); }
void install(std::unique_ptr<Clock> s) { registry().clock = std::move(s); }
void install(std::unique_ptr<Shell> s) { registry().shell = std::move(s); }

void MemorySettings::setValue(const QString& section, const QString& key, const QString& value) {
    // Must join the parts exactly as value() does; setting the same pair again replaces the text.
    values_[section + QLatin1Char('/') + key] = value;
}

QString MemorySettings::value(const QString& section, const QString& key, const QString& fallback) const {
    const auto it = values_.find(section + QLatin1Char('/') + key);
    // A stored empty text is returned as it is; the fallback stands in only for a missing entry.
    return it == values_.end() ? fallback : it->second;
}

Answer tell(const QString& text, const QString& title, Icon icon) {
    return ui().ask(Message{text, title, icon, Buttons::Ok, Answer::Ok});
}

QString WithDefaultExtension(const QString& name, const QString& ext) {
    // The dot is part of the comparison: with "pdf", "notespdf" becomes "notespdf.pdf".
    if (ext.isEmpty() || name.endsWith(QLatin1Char('.') + ext, Qt::CaseInsensitive))
        return name;
    return name + QLatin1Char('.') + ext;
}

} // namespace platform
