#pragma once

#include <QHash>
#include <QMainWindow>
#include <QTextCharFormat>

class QAction;
class QLabel;
class QTextEdit;
class QTimer;

// A small notepad for the open patient's notes. The editor formats text on
// screen and in print, but only its plain text is kept, in PatientNotes.
class frmNotes : public QMainWindow {
    Q_OBJECT
public:
    // How the window is being closed: its title-bar button, or the program.
    enum class UnloadMode { ControlMenu, Code };

    frmNotes();

    QTextEdit* editor() const { return RichTextBox; }

    void mnuSave_Click();
    void mnuPrint_Click();
    void mnuExit_Click();
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuFind_Click();
    void mnuAllCaps_Click();
    void mnuLowerCaps_Click();
    void mnuInitCaps_Click();
    void mnuFont_Click();
    void mnuBold_Click();
    void mnuItalic_Click();
    void mnuUnderline_Click();
    void mnuHelp_Click();
    // The toolbar: each key runs its command; "caps" is the Caps Toggle.
    void Toolbar1_ButtonClick(const QString& key);
    void CapsToggle();

    // Whether the window may close. The title-bar button asks the Exit
    // question when the text differs from the saved notes (Yes saves first,
    // Cancel keeps the window); the program closing it asks nothing.
    bool Form_QueryUnload(UnloadMode mode);
    // Before the patient goes: unsaved edits are saved or dropped as the
    // close box asks; false (Cancel, or a save refused) keeps the window and
    // stops the command.
    bool settleInput();
    // The program ended from outside: unsaved edits go into the record
    // without a question (as the file keeps them); false when there were none.
    bool keepInput();
    // Whether the editor holds edits not saved to the record.
    bool textChanged() const;
    // Save: false, with a message and the editor untouched, when the notes
    // would make the patient file too large to be opened again, or when the
    // user answers No to saving characters the file cannot keep.
    bool saveNotes();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The notes box in the area between the bars, at its place in the
    // window's layout table.
    void buildEditor();
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void Form_Unload();
    // Replaces the selected characters by the same number of characters,
    // keeping each character's formatting.
    void replaceSelection(const QString& text);
    // Switches one attribute of the selection character by character: on
    // where it was off, off where it was on.
    void toggleAttribute(bool (*isOn)(const QTextCharFormat&), void (*set)(QTextCharFormat&, bool));
    // The notes of the editor as the record keeps them.
    QString notesToKeep() const;

    QTextEdit* RichTextBox = nullptr;
    QHash<QString, QAction*> menus_;
    QHash<QString, QAction*> tools_;
    QLabel* titlePanel_ = nullptr;
    QLabel* statusPanel_ = nullptr; // says the notes were saved
    QLabel* datePanel_ = nullptr;
    QLabel* capsPanel_ = nullptr;
    QLabel* numPanel_ = nullptr;
    QString savedText_; // the editor's plain text as last loaded or saved
    bool exiting_ = false;
};
