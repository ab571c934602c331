#pragma once

#include "platform/Services.h"
#include "platform/Ui.h"

#include <QDateTime>

#include <deque>
#include <optional>
#include <vector>

// Stands behind platform::Ui in tests: answers questions and dialogs from a
// script, in order, and records every message exactly. A question nobody
// scripted fails the test at once and is answered Cancel (or No).
class ScriptedUi : public platform::Ui {
public:
    // Script the next answers.
    ScriptedUi& answer(platform::Answer a);
    ScriptedUi& pickFile(const QString& path);
    ScriptedUi& cancelFile();
    ScriptedUi& input(const std::optional<QString>& text);
    // The printer dialog: OK with the default printer, or Cancel.
    ScriptedUi& printer(bool ok);
    // The printer dialog: OK with the named printer chosen.
    ScriptedUi& choosePrinter(const QString& name);
    ScriptedUi& font(const std::optional<platform::FontChoice>& choice);

    platform::Answer ask(const platform::Message& message) override;
    std::optional<QString> openFile(platform::FileDialog& dialog) override;
    std::optional<QString> saveFile(platform::FileDialog& dialog) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& initial) override;
    std::optional<platform::PrinterChoice> printerDialog() override;
    std::optional<platform::FontChoice> fontDialog(const platform::FontChoice& initial) override;

    // What was shown, in order.
    std::vector<platform::Message> messages;
    std::vector<platform::FileDialog> openDialogs;
    std::vector<platform::FileDialog> saveDialogs;
    std::vector<QString> inputPrompts;
    int printerDialogs = 0;

    // Texts of the messages shown, for quick checks.
    QStringList messageTexts() const;
    // True when every scripted answer was used.
    bool scriptUsed() const;

private:
    std::optional<QString> nextFile(platform::FileDialog& dialog, const char* what);

    std::deque<platform::Answer> answers_;
    std::deque<std::optional<QString>> files_;
    std::deque<std::optional<QString>> inputs_;
    std::deque<std::optional<platform::PrinterChoice>> printers_;
    std::deque<std::optional<platform::FontChoice>> fonts_;
};

// A clock that tests set and advance by hand; each reading can move it on by
// a fixed step, so waits that poll the clock end without sleeping.
class ScriptedClock : public platform::Clock {
public:
    QDateTime now() override {
        const QDateTime t = time;
        time = time.addMSecs(stepMs);
        ++readings;
        return t;
    }
    QDateTime time = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0));
    qint64 stepMs = 0;
    int readings = 0;
};

class RecordingShell : public platform::Shell {
public:
    void openUrl(const QString& url) override { opened.push_back(url); }
    std::vector<QString> opened;
};
