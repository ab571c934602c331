#pragma once

#include <QDateTime>
#include <QString>

#include <map>
#include <memory>

namespace platform {

class Ui;
class PrinterService;

// The per-user settings store, addressed by section and key; values are text.
class Settings {
public:
    virtual ~Settings() = default;
    virtual void setValue(const QString& section, const QString& key, const QString& value) = 0;
    virtual QString value(const QString& section, const QString& key, const QString& fallback = {}) const = 0;
};

// The system clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
};

// Hands things to the desktop: web addresses to the browser.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void openUrl(const QString& url) = 0;
};

// The process's services. Each is installed once at start-up (or by a test)
// and then reached through these accessors.
Ui& ui();
PrinterService& printers();
Settings& settings();
Clock& clock();
Shell& shell();

void install(std::unique_ptr<Ui> service);
void install(std::unique_ptr<PrinterService> service);
void install(std::unique_ptr<Settings> service);
void install(std::unique_ptr<Clock> service);
void install(std::unique_ptr<Shell> service);

// In-memory settings: the default until the real store is installed, and what
// tests use.
class MemorySettings : public Settings {
public:
    void setValue(const QString& section, const QString& key, const QString& value) override;
    QString value(const QString& section, const QString& key, const QString& fallback = {}) const override;

private:
    std::map<QString, QString> values_;
};

} // namespace platform
