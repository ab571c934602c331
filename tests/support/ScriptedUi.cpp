/*
 * Plays the user's part from five queues, one per kind of reply. The scripting calls append to a
 * queue and return the object, so they chain; a question or dialog then takes the front entry of
 * its queue. The queues are independent, so order counts only among entries of the same kind. When
 * a queue is empty, the test is marked as failed and the caller gets a refusal, so it can run on.
 */
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace platform;

ScriptedUi& ScriptedUi::answer(Answer a) {
    answers_.push_back(a);
    return *this;
}
ScriptedUi& ScriptedUi::pickFile(const QString& path) {
    files_.push_back(path);
    return *this;
}
ScriptedUi& ScriptedUi::cancelFile() {
    files_.push_back(std::nullopt);
    return *this;
}
ScriptedUi& ScriptedUi::input(const std::optional<QString>& text) {
    inputs_.push_back(text);
    return *this;
}
ScriptedUi& ScriptedUi::printer(bool ok) {
    printers_.push_back(ok ? std::optional<PrinterChoice>(PrinterChoice{}) : std::nullopt);
    return *this;
}
ScriptedUi& ScriptedUi::choosePrinter(const QString& name) {
    printers_.push_back(PrinterChoice{name});
    return *this;
}
ScriptedUi& ScriptedUi::font(const std::optional<FontChoice>& choice) {
    fonts_.push_back(choice);
    return *this;
}

Answer ScriptedUi::ask(const Message& message) {
    messages.push_back(message);
    // A message with only an OK button uses up no scripted answer, so just the real questions need
    // one.
    if (message.buttons == Buttons::Ok)
        return Answer::Ok;
    if (answers_.empty()) {
        ADD_FAILURE() << "Unscripted question: \"" << message.text.toStdString() << "\" (" << message.title.toStdString()
                      << ")";
        // ADD_FAILURE does not leave the function, so the caller still needs a reply, and a Yes/No
        // box has no Cancel to give.
        return message.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    const Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

std::optional<QString> ScriptedUi::nextFile(FileDialog& dialog, const char* what) {
    if (files_.empty()) {
        ADD_FAILURE() << "Unscripted " << what << " dialog: " << dialog.title.toStdString();
        return std::nullopt;
    }
    auto f = files_.front();
    files_.pop_front();
    // A scripted cancel leaves dialog.fileName as the caller set it.
    if (f)
        dialog.fileName = *f;
    return f;
}

std::optional<QString> ScriptedUi::openFile(FileDialog& dialog) {
    // Copied before nextFile writes the picked name, so the record shows the dialog as the caller
    // filled it in.
    openDialogs.push_back(dialog);
    return nextFile(dialog, "open");
}

std::optional<QString> ScriptedUi::saveFile(FileDialog& dialog) {
    saveDialogs.push_back(dialog);
    return nextFile(dialog, "save");
}

std::optional<QString> ScriptedUi::inputBox(const QString& prompt, const QString& title, const QString&) {
    inputPrompts.push_back(prompt);
    if (inputs_.empty()) {
        ADD_FAILURE() << "Unscripted input box: " << title.toStdString();
        return std::nullopt;
    }
    auto t = inputs_.front();
    inputs_.pop_front();
    return t;
}

std::optional<PrinterChoice> ScriptedUi::printerDialog() {
    ++printerDialogs;
    if (printers_.empty()) {
        ADD_FAILURE() << "Unscripted printer dialog";
        return std::nullopt;
    }
    auto choice = printers_.front();
    printers_.pop_front();
    return choice;
}

std::optional<FontChoice> ScriptedUi::fontDialog(const FontChoice&) {
    if (fonts_.empty()) {
        ADD_FAILURE() << "Unscripted font dialog";
        return std::nullopt;
    }
    auto f = fonts_.front();
    fonts_.pop_front();
    return f;
}

QStringList ScriptedUi::messageTexts() const {
    QStringList out;
    for (const auto& m : messages)
        out << m.text;
    return out;
}

bool ScriptedUi::scriptUsed() const {
    // An entry left over means that an expected dialog never came up.
    return answers_.empty() && files_.empty() && inputs_.empty() && printers_.empty() && fonts_.empty();
}
