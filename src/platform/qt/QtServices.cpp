#include "platform/qt/QtServices.h"

#include "platform/qt/ActiveWindow.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QUrl>

namespace platform {

namespace {

QString displayText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The program's title (its application name, set at start-up): the title of
// boxes shown without one, and the name of the settings store.
QString programTitle() { return QCoreApplication::applicationName(); }

// A message box or dialog belongs to the window that shows it: the active
// window of the program. When the box closes, that window is made active
// again; a window manager would otherwise pass the activation to a window of
// its own choice (the main window, say), and typing would go nowhere.
class BoxOwner {
public:
    BoxOwner() : window_(lastActiveWindow()) {}
    ~BoxOwner() { returnActivationTo(window_); }
    BoxOwner(const BoxOwner&) = delete;
    BoxOwner& operator=(const BoxOwner&) = delete;
    QWidget* window() const { return window_; }

private:
    QPointer<QWidget> window_;
};

// Room on a title bar beside its title for the window manager's buttons.
constexpr int TitleBarButtonsWidth = 120;

QMessageBox::StandardButton toButton(Answer a) {
    switch (a) {
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Ok:
        break;
    }
    return QMessageBox::Ok;
}
} // namespace

Answer QtUi::ask(const Message& m) {
    const BoxOwner owner;
    QMessageBox box(owner.window());
    const QString title = m.title.isEmpty() ? programTitle() : m.title;
    box.setWindowTitle(title);
    box.setText(displayText(m.text));
    switch (m.icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::None:
        break;
    }
    switch (m.buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    box.setDefaultButton(m.buttons == Buttons::Ok ? QMessageBox::Ok : toButton(m.defaultAnswer));
    // A message box is as wide as its text; window managers cut a longer
    // title ("Quorvatex ... Date Entry"). The box is made wide enough for its
    // whole title in the bold face title bars use, with room for the title
    // bar's own buttons. Set last: the box lays itself out anew when its icon
    // is set.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title) + TitleBarButtonsWidth;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // Escape on a Yes/No box is No.
        return m.buttons == Buttons::Ok ? Answer::Ok : (m.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel);
    }
}

QString QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << (desc.contains(QLatin1Char('(')) ? desc : desc + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

namespace {
std::optional<QString> runFileDialog(FileDialog& d, bool save) {
    const BoxOwner owner;
    QFileDialog dlg(owner.window(), d.title, d.initialDir, QtFilter(d.filter));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : (d.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    if (!d.defaultExt.isEmpty())
        dlg.setDefaultSuffix(d.defaultExt);
    QFileDialog::Options opts;
    if (save && !d.overwritePrompt)
        opts |= QFileDialog::DontConfirmOverwrite;
    // Qt's dialogs offer no read-only box, so hideReadOnly needs nothing here.
    dlg.setOptions(opts);
    if (!d.fileName.isEmpty())
        dlg.selectFile(d.fileName);
    for (;;) {
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        const QString selected = dlg.selectedFiles().first();
        // Qt adds the default extension only to a name without any dot of its
        // own; the extension goes onto every name that does not end in it,
        // and the file so named is not replaced without asking.
        const QString path = save ? WithDefaultExtension(selected, d.defaultExt) : selected;
        if (path != selected && d.overwritePrompt && QFileInfo::exists(path)) {
            const auto replace = QMessageBox::warning(
                &dlg, d.title, QFileInfo(path).fileName() + QStringLiteral(" already exists.\nDo you want to replace it?"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (replace != QMessageBox::Yes) {
                dlg.selectFile(path);
                continue;
            }
        }
        d.fileName = path;
        return d.fileName;
    }
}
} // namespace

std::optional<QString> QtUi::openFile(FileDialog& d) { return runFileDialog(d, false); }
std::optional<QString> QtUi::saveFile(FileDialog& d) { return runFileDialog(d, true); }

std::optional<QString> QtUi::inputBox(const QString& prompt, const QString& title, const QString& initial) {
    bool ok = false;
    const BoxOwner owner;
    const QString text = QInputDialog::getText(owner.window(), title.isEmpty() ? programTitle() : title,
                                               displayText(prompt), QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<PrinterChoice> QtUi::printerDialog() {
    const BoxOwner owner;
    QPrinter printer;
    QPrintDialog dlg(&printer, owner.window());
    dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    // Handed to this one print; the system's default printer stays as it was.
    return PrinterChoice{printer.printerName(), printer.copyCount(), printer.pageLayout().pageSize()};
}

std::optional<FontChoice> QtUi::fontDialog(const FontChoice& initial) {
    QFont f(initial.family);
    f.setPointSizeF(initial.pointSize);
    f.setBold(initial.bold);
    f.setItalic(initial.italic);
    f.setUnderline(initial.underline);
    f.setStrikeOut(initial.strikeOut);
    const BoxOwner owner;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, f, owner.window());
    if (!ok)
        return std::nullopt;
    FontChoice c;
    c.family = chosen.family();
    c.pointSize = chosen.pointSizeF();
    c.bold = chosen.bold();
    c.italic = chosen.italic();
    c.underline = chosen.underline();
    c.strikeOut = chosen.strikeOut();
    // Qt's font dialog has no colour box: the colour is asked right after.
    const QColor colour = QColorDialog::getColor(initial.color, owner.window());
    c.color = colour.isValid() ? colour : initial.color;
    return c;
}

void QtSettings::setValue(const QString& section, const QString& key, const QString& value) {
    QSettings s(programTitle(), programTitle());
    s.setValue(section + QLatin1Char('/') + key, value);
}

QString QtSettings::value(const QString& section, const QString& key, const QString& fallback) const {
    QSettings s(programTitle(), programTitle());
    return s.value(section + QLatin1Char('/') + key, fallback).toString();
}

void DesktopShell::openUrl(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

void InstallQtServices() {
    install(std::unique_ptr<Ui>(new QtUi));
    install(std::unique_ptr<PrinterService>(new QtPrinterService));
    install(std::unique_ptr<Settings>(new QtSettings));
    install(std::unique_ptr<Shell>(new DesktopShell));
}

} // namespace platform
