#include "patient/qt/frmNotes.h"

#include "help/qt/HelpRule.h"
#include "kit/AppState.h"
#include "kit/PatientSession.h"
#include "kit/qt/BarKit.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/WindowKit.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/KeepableText.h"
#include "patient/NotesText.h"
#include "patient/PatientFile.h"
#include "patient/PatientSummary.h"
#include "platform/Printer.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "reports/PrintRequests.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>
#include <vector>

using namespace platform;
using ControlKit::Kind;
using WindowKit::tw;

namespace {

const QString kSaveQuestion = QStringLiteral("Do You Want to Save Patient Notes?\rAny Changes Will Be Lost!");
const QString kSaveTitle = QStringLiteral("Save Notes");
// The patient file holds at most MaxPatientFileBytes; notes that would make it
// larger are not taken, so that the file can always be opened again.
const QString kTooLong =
    QStringLiteral("The notes are too long to be kept in the patient file, which may hold at most %1 MB.\r"
                   "Please shorten them and save again. Nothing has been changed.")
        .arg(MaxPatientFileBytes >> 20);

bool boldOf(const QTextCharFormat& f) {
    return f.fontWeight() > QFont::Normal;
}
void setBold(QTextCharFormat& f, bool on) {
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
}
bool italicOf(const QTextCharFormat& f) {
    return f.fontItalic();
}
void setItalic(QTextCharFormat& f, bool on) {
    f.setFontItalic(on);
}
bool underlineOf(const QTextCharFormat& f) {
    return f.fontUnderline();
}
void setUnderline(QTextCharFormat& f, bool on) {
    f.setFontUnderline(on);
}

// The Caps Lock and Num Lock states carried by a key event's native
// modifiers, where the platform tells them.
struct LockState {
    bool known = false;
    bool caps = false;
    bool num = false;
};

LockState lockState(quint32 native) {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return {true, (native & 0x02) != 0, (native & 0x10) != 0}; // LockMask, Mod2Mask
    if (platform == QLatin1String("windows"))
        return {true, (native & 0x100) != 0, (native & 0x200) != 0};
    return {};
}

constexpr int kWidth = 7185, kHeight = 4890;

// The window's controls (twips): the area between the toolbar and the status
// bar (where this platform's menu bar and bars leave it), and in it the notes
// box, 240 in from the sides and 60 from the bars. The area's layout keeps
// those margins whatever the bars take.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmNotes", .title = "Quorvatex Professional Patient NotePad", .width = kWidth, .height = kHeight};
const ControlKit::Control kControls[] = {
    {.name = "central", .kind = Kind::Own, .at = {0, 705, 7185, 3930}},
    {.name = "RichTextBox", .kind = Kind::Own, .at = {240, 60, 6705, 3810}, .in = "central"},
};
// clang-format on

QWidget* makeOwn(const ControlKit::Control& row, QWidget* in) {
    if (QLatin1String(row.name) != QLatin1String("RichTextBox"))
        return new QWidget(in);
    auto* box = new QTextEdit(in);
    box->setAcceptRichText(true);
    box->setAccessibleName(QStringLiteral("Notes text"));
    return box;
}

// The margins that keep inner where it stands within outer (both in pixels,
// inner in outer's own coordinates).
QMargins marginsWithin(const QRect& outer, const QRect& inner) {
    return {inner.left(), inner.top(), outer.width() - inner.x() - inner.width(),
            outer.height() - inner.y() - inner.height()};
}

} // namespace


frmNotes::frmNotes() {
    Navigator::setKind(this, Navigator::Kind::Notes);
    WindowKit::makeWindow(this, kWindow);

    buildEditor();
    buildMenus();
    // Enter stays in the notes; Escape closes the window as its close box
    // does (with its question about saving).
    WindowKit::declareKeys(this, {.firstFocus = RichTextBox, .escape = WindowKit::EscapeKey::Close});
    // The notes are the open patient's: edits not yet saved are answered
    // for (as the close box asks) before that patient goes, and the window
    // goes with the patient.
    PatientBound::follow(this);
    PatientBound::guard(this, [this] { return settleInput(); }, [this] { return keepInput(); });
    buildToolbar();
    buildStatusBar();
    qApp->installEventFilter(this);

    // Load: the main window steps aside; the notes come in as plain text.
    Navigator::hideMain();
    WindowKit::centre(this);
    const AppState& s = State();
    RichTextBox->setPlainText(NotesText::ForEditor(s.Patient.PatientNotes));
    savedText_ = RichTextBox->toPlainText();
    titlePanel_->setText(s.PatientFileTitle);
    // Word of a save stands until the notes are edited again.
    connect(RichTextBox, &QTextEdit::textChanged, this, [this] {
        if (textChanged())
            statusPanel_->clear();
    });
}

void frmNotes::buildEditor() {
    const ControlKit::Form form(this, kControls, makeOwn);
    RichTextBox = form.get<QTextEdit>(QStringLiteral("RichTextBox"));
    QWidget* central = form.get(QStringLiteral("central"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(
        marginsWithin(form.rect(QStringLiteral("central")), form.rect(QStringLiteral("RichTextBox"))));
    layout->addWidget(RichTextBox);
    setCentralWidget(central);
}

void frmNotes::buildMenus() {
    auto addMenu = [this](const QString& name, const QString& title,
                          std::initializer_list<WindowKit::MenuItem<frmNotes>> items) {
        WindowKit::addMenu(this, menus_, name, title, items);
    };
    addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"),
            {{"Save", "&Save", &frmNotes::mnuSave_Click},
             {"Print", "&Print", &frmNotes::mnuPrint_Click},
             {"-", "", nullptr},
             {"Exit", "E&xit", &frmNotes::mnuExit_Click}});
    addMenu(QStringLiteral("mnuEdit"), QStringLiteral("&Edit"),
            {{"Cut", "&Cut", &frmNotes::mnuCut_Click},
             {"Copy", "Co&py", &frmNotes::mnuCopy_Click},
             {"Paste", "&Paste", &frmNotes::mnuPaste_Click},
             {"-", "", nullptr},
             {"Find", "&Find", &frmNotes::mnuFind_Click}});
    addMenu(QStringLiteral("mnuText"), QStringLiteral("&Text"),
            {{"AllCaps", "&All Caps", &frmNotes::mnuAllCaps_Click},
             {"LowerCaps", "&Lower Caps", &frmNotes::mnuLowerCaps_Click},
             {"InitCaps", "Init Caps", &frmNotes::mnuInitCaps_Click},
             {"-", "", nullptr},
             {"Font", "&Font...", &frmNotes::mnuFont_Click},
             {"Bold", "&Bold", &frmNotes::mnuBold_Click},
             {"Italic", "&Italic", &frmNotes::mnuItalic_Click},
             {"Underline", "&Underline", &frmNotes::mnuUnderline_Click}});
    // Help is a menu title without items that acts as a command.
    QAction* help = menuBar()->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(help, &QAction::triggered, this, &frmNotes::mnuHelp_Click);
    menus_.insert(QStringLiteral("Help"), help);
    // The standard shortcuts, shown in the menus beside the captions. The
    // notes box does Cut, Copy and Paste itself while it has the focus.
    const std::pair<const char*, QKeySequence> shortcuts[] = {
        {"Save", QKeySequence(Qt::CTRL | Qt::Key_S)},  {"Print", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"Cut", QKeySequence(Qt::CTRL | Qt::Key_X)},   {"Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"Paste", QKeySequence(Qt::CTRL | Qt::Key_V)}, {"Find", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"Bold", QKeySequence(Qt::CTRL | Qt::Key_B)},  {"Italic", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"Underline", QKeySequence(Qt::CTRL | Qt::Key_U)}, {"Help", QKeySequence(Qt::Key_F1)},
    };
    for (const auto& [key, keys] : shortcuts)
        menus_.value(QLatin1String(key))->setShortcut(keys);
}

void frmNotes::buildToolbar() {
    QToolBar* bar = BarKit::addToolbar(this, tw(240), 420);
    BarKit::addKeys<frmNotes>(this, bar, tools_,
                              {
                                  {"save", "Save", "document-save"},
                                  {"print", "Print", "document-print"},
                                  {"cut", "Cut", "edit-cut"},
                                  {"copy", "Copy", "edit-copy"},
                                  {"paste", "Paste", "edit-paste"},
                                  {"find", "Find", "edit-find"},
                                  {"caps", "Caps Toggle", "qvx-caps"},
                                  {"bold", "Bold", "format-text-bold"},
                                  {"italic", "Italic", "format-text-italic"},
                                  {"under", "Underline", "format-text-underline"},
                                  {"help", "Help", "help-browser"},
                              },
                              &frmNotes::Toolbar1_ButtonClick);
}

void frmNotes::buildStatusBar() {
    QStatusBar* bar = BarKit::addStatusBar(this, 255);
    titlePanel_ = BarKit::addPanel(bar, QStringLiteral("Panel1"), QString(), 2);
    statusPanel_ = BarKit::addPanel(bar, QStringLiteral("Panel2"), QString(), 1);
    datePanel_ = BarKit::addPanel(bar, QStringLiteral("Panel3"), QString(), 0, true);
    capsPanel_ = BarKit::addPanel(bar, QStringLiteral("Panel4"), QStringLiteral("CAPS"), 0, true);
    numPanel_ = BarKit::addPanel(bar, QStringLiteral("Panel5"), QStringLiteral("NUM"), 0, true);
    // A lock panel reads plainly when its lock is on and greyed when off;
    // both are brought up to date by every key the program receives.
    capsPanel_->setEnabled(false);
    numPanel_->setEnabled(false);
    new StatusClock(this, datePanel_, nullptr);
}

bool frmNotes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const LockState locks = lockState(static_cast<QKeyEvent*>(event)->nativeModifiers());
        if (locks.known) {
            capsPanel_->setEnabled(locks.caps);
            numPanel_->setEnabled(locks.num);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmNotes::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("save"))
        mnuSave_Click();
    else if (key == QLatin1String("print"))
        mnuPrint_Click();
    else if (key == QLatin1String("cut"))
        mnuCut_Click();
    else if (key == QLatin1String("copy"))
        mnuCopy_Click();
    else if (key == QLatin1String("paste"))
        mnuPaste_Click();
    else if (key == QLatin1String("find"))
        mnuFind_Click();
    else if (key == QLatin1String("caps"))
        CapsToggle();
    else if (key == QLatin1String("bold"))
        mnuBold_Click();
    else if (key == QLatin1String("italic"))
        mnuItalic_Click();
    else if (key == QLatin1String("under"))
        mnuUnderline_Click();
    else if (key == QLatin1String("help"))
        mnuHelp_Click();
}

// --- File ------------------------------------------------------------------

void frmNotes::mnuSave_Click() {
    saveNotes();
}

QString frmNotes::notesToKeep() const {
    return KeepableText::Kept(NotesText::FromEditor(RichTextBox->toPlainText()));
}

bool frmNotes::saveNotes() {
    AppState& s = State();
    PatientRecord candidate = s.Patient;
    candidate.PatientNotes = notesToKeep();
    if (!FitsInPatientFile(candidate)) {
        ui().ask(Message{kTooLong, kSaveTitle, Icon::Exclamation, Buttons::Ok, Answer::Ok});
        return false;
    }
    // Characters the file would turn into "?" or an apostrophe are named
    // first; No keeps everything as it is.
    if (const auto question = KeepableText::SaveQuestion(RichTextBox->toPlainText(), kSaveTitle);
        question && ui().ask(*question) != Answer::Yes)
        return false;
    s.Patient.PatientNotes.swap(candidate.PatientNotes);
    MarkPatientChanged(s);
    // The editor shows what the record now holds: where a character could
    // not be kept, the "?" it became (the formatting goes with it).
    const QString kept = NotesText::ForEditor(s.Patient.PatientNotes);
    if (kept != RichTextBox->toPlainText())
        RichTextBox->setPlainText(kept);
    savedText_ = RichTextBox->toPlainText();
    statusPanel_->setText(QStringLiteral("Notes saved to the patient record"));
    return true;
}

bool frmNotes::keepInput() {
    if (!textChanged())
        return false;
    AppState& s = State();
    PatientRecord candidate = s.Patient;
    candidate.PatientNotes = notesToKeep();
    if (!FitsInPatientFile(candidate))
        return false;
    s.Patient.PatientNotes.swap(candidate.PatientNotes);
    MarkPatientChanged(s);
    savedText_ = RichTextBox->toPlainText();
    return true;
}

void frmNotes::mnuPrint_Click() {
    // The selection, or with nothing selected the whole text, with its formatting.
    const QTextCursor cursor = RichTextBox->textCursor();
    std::unique_ptr<QTextDocument> doc;
    if (cursor.hasSelection()) {
        doc = std::make_unique<QTextDocument>();
        doc->setDefaultFont(RichTextBox->document()->defaultFont());
        QTextCursor(doc.get()).insertFragment(cursor.selection());
    } else {
        doc.reset(RichTextBox->document()->clone());
    }
    // The page names the patient first, in bold, above the notes.
    const QString patient = PatientSummary::PrintedLine(State());
    if (!patient.isEmpty()) {
        QTextCursor top(doc.get());
        top.movePosition(QTextCursor::Start);
        top.insertBlock();
        top.movePosition(QTextCursor::Start);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        top.insertText(patient, bold);
        top.insertBlock();
    }
    auto printer = StartDocument(reports::PatientDocument(QStringLiteral("Quorvatex Professional Patient Notes"),
                                                          QStringLiteral("Notes"), QStringLiteral("notes")));
    if (!printer)
        return;
    printer->printDocument(*doc);
    printer->endDoc();
}

void frmNotes::mnuExit_Click() {
    // Nothing to lose: the notes as saved, or as they came.
    if (!textChanged()) {
        exiting_ = true;
        close();
        return;
    }
    switch (
        ui().ask(Message{kSaveQuestion, kSaveTitle, Icon::Information, Buttons::YesNoCancel, Answer::Yes})) {
    case Answer::Yes:
        if (!saveNotes())
            return;
        break;
    case Answer::No:
        break;
    default:
        return;
    }
    exiting_ = true;
    close();
}

bool frmNotes::textChanged() const {
    return RichTextBox->toPlainText() != savedText_;
}

bool frmNotes::Form_QueryUnload(UnloadMode mode) {
    if (exiting_ || mode == UnloadMode::Code || !textChanged())
        return true;
    switch (
        ui().ask(Message{kSaveQuestion, kSaveTitle, Icon::Information, Buttons::YesNoCancel, Answer::Yes})) {
    case Answer::Yes:
        return saveNotes();
    case Answer::No:
        return true;
    default:
        return false;
    }
}

bool frmNotes::settleInput() {
    if (!textChanged())
        return true;
    Navigator::focus(this);
    if (!Form_QueryUnload(UnloadMode::ControlMenu)) {
        // The command stops where the user was: in the notes.
        Navigator::focusBack(this);
        return false;
    }
    // Saved or dropped knowingly: the window may go without asking again.
    exiting_ = true;
    close();
    return true;
}

void frmNotes::closeEvent(QCloseEvent* event) {
    // The user's close (the close box, Escape, any close not the program's)
    // asks about unsaved edits; the program's own closing (the program
    // ending, the patient going after its typed input was answered for)
    // does not.
    const bool program = WindowRegistry::instance().unloading() || PatientBound::closingForPatient();
    if (!Form_QueryUnload(program ? UnloadMode::Code : UnloadMode::ControlMenu)) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload();
}

void frmNotes::Form_Unload() { Navigator::windowClosed(this); }

// --- Edit ------------------------------------------------------------------

void frmNotes::mnuCut_Click() {
    RichTextBox->cut();
}
void frmNotes::mnuCopy_Click() {
    RichTextBox->copy();
}
void frmNotes::mnuPaste_Click() {
    RichTextBox->paste();
}

void frmNotes::mnuFind_Click() {
    const auto word = ui().inputBox(QStringLiteral("Enter Search Word"), QStringLiteral("Find"), QString());
    if (!word || word->isEmpty())
        return;
    // From the insertion point on, then from the top: a whole word, not case-sensitive.
    QTextDocument* doc = RichTextBox->document();
    QTextCursor found = doc->find(*word, RichTextBox->textCursor(), QTextDocument::FindWholeWords);
    if (found.isNull())
        found = doc->find(*word, 0, QTextDocument::FindWholeWords);
    if (found.isNull()) {
        tell(QStringLiteral("Search String Not Found"), QStringLiteral("Find"), Icon::None);
        return;
    }
    // The selection runs on to the next space.
    int end = found.selectionEnd();
    const int last = doc->characterCount() - 1; // the document's closing paragraph mark
    while (end < last && doc->characterAt(end) != QLatin1Char(' '))
        ++end;
    const int start = found.selectionStart();
    found.setPosition(start);
    found.setPosition(end, QTextCursor::KeepAnchor);
    RichTextBox->setTextCursor(found);
}

// --- Text ------------------------------------------------------------------

void frmNotes::replaceSelection(const QString& text) {
    QTextCursor cursor = RichTextBox->textCursor();
    const QString old = cursor.selectedText();
    if (!cursor.hasSelection() || old == text || old.size() != text.size())
        return;
    const int anchor = cursor.anchor();
    const int position = cursor.position();
    const int start = cursor.selectionStart();
    QTextDocument* doc = RichTextBox->document();
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < old.size(); ++i) {
        if (old[i] == text[i])
            continue;
        QTextCursor one(doc);
        one.setPosition(start + int(i));
        one.setPosition(start + int(i) + 1, QTextCursor::KeepAnchor);
        one.insertText(QString(text[i]), one.charFormat());
    }
    cursor.endEditBlock();
    QTextCursor restored(doc);
    restored.setPosition(anchor);
    restored.setPosition(position, QTextCursor::KeepAnchor);
    RichTextBox->setTextCursor(restored);
}

void frmNotes::mnuAllCaps_Click() {
    replaceSelection(NotesText::WithCase(RichTextBox->textCursor().selectedText(), NotesText::Case::Upper));
}

void frmNotes::mnuLowerCaps_Click() {
    replaceSelection(NotesText::WithCase(RichTextBox->textCursor().selectedText(), NotesText::Case::Lower));
}

void frmNotes::mnuInitCaps_Click() {
    replaceSelection(NotesText::WithCase(RichTextBox->textCursor().selectedText(), NotesText::Case::Proper));
}

void frmNotes::CapsToggle() {
    replaceSelection(NotesText::CapsToggled(RichTextBox->textCursor().selectedText()));
}

void frmNotes::mnuFont_Click() {
    const QTextCharFormat current = RichTextBox->currentCharFormat();
    const QFont font = current.font();
    FontChoice initial;
    initial.family = font.family();
    initial.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
    initial.bold = font.bold();
    initial.italic = font.italic();
    initial.underline = font.underline();
    initial.strikeOut = font.strikeOut();
    initial.color = current.foreground().style() == Qt::NoBrush ? RichTextBox->palette().color(QPalette::Text)
                                                                : current.foreground().color();
    const auto chosen = ui().fontDialog(initial);
    if (!chosen)
        return;
    // Name, size, colour, bold, italic, underline, strikethrough.
    QTextCharFormat f;
    f.setFontFamilies(QStringList{chosen->family});
    if (chosen->pointSize > 0)
        f.setFontPointSize(chosen->pointSize);
    f.setForeground(QBrush(chosen->color));
    setBold(f, chosen->bold);
    f.setFontItalic(chosen->italic);
    f.setFontUnderline(chosen->underline);
    f.setFontStrikeOut(chosen->strikeOut);
    RichTextBox->mergeCurrentCharFormat(f);
}

void frmNotes::toggleAttribute(bool (*isOn)(const QTextCharFormat&), void (*set)(QTextCharFormat&, bool)) {
    QTextCursor cursor = RichTextBox->textCursor();
    if (!cursor.hasSelection()) {
        // Nothing selected: the attribute switches for what is typed next.
        QTextCharFormat f;
        set(f, !isOn(RichTextBox->currentCharFormat()));
        RichTextBox->mergeCurrentCharFormat(f);
        return;
    }
    // A selection may be partly in the attribute: each run of characters
    // with one format is switched on its own.
    struct Run {
        int from, to;
        bool on;
    };
    std::vector<Run> runs;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextDocument* doc = RichTextBox->document();
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(fragment.position(), start);
            const int to = std::min(fragment.position() + fragment.length(), end);
            if (from < to)
                runs.push_back({from, to, isOn(fragment.charFormat())});
        }
    cursor.beginEditBlock();
    for (const Run& run : runs) {
        QTextCursor part(doc);
        part.setPosition(run.from);
        part.setPosition(run.to, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        set(f, !run.on);
        part.mergeCharFormat(f);
    }
    cursor.endEditBlock();
}

void frmNotes::mnuBold_Click() {
    toggleAttribute(boldOf, setBold);
}
void frmNotes::mnuItalic_Click() {
    toggleAttribute(italicOf, setItalic);
}
void frmNotes::mnuUnderline_Click() {
    toggleAttribute(underlineOf, setUnderline);
}

void frmNotes::mnuHelp_Click() {
    OpenHelp(QStringLiteral("021.htm"));
}
