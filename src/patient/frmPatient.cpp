#include "patient/frmPatient.h"

#include "app/AppState.h"
#include "app/StoredText.h"
#include "app/qt/FocusLeave.h"
#include "app/qt/Navigator.h"
#include "app/qt/PatientBound.h"
#include "app/qt/WindowKit.h"
#include "help/qt/HelpRule.h"
#include "patient/FieldRules.h"
#include "patient/KeepableText.h"
#include "patient/PatientSession.h"
#include "patient/frmNotes.h"
#include "platform/Services.h"
#include "platform/Ui.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

#include <functional>

using namespace platform;
using WindowKit::tw;

namespace {
constexpr int kBoxLeft = 1860;
constexpr int kRowHeight = 315;

QFont formFont(bool bold) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(bold);
    return f;
}

// Rows count from 1 and lie 420 twips apart: row 6 starts at 240 + 5 * 420 = 2340, and its
// 315-twip box ends at 2655, above the line at 2800.
int rowTop(int row) {
    return 240 + (row - 1) * 420;
}
} // namespace


frmPatient::frmPatient() {
    setObjectName(QStringLiteral("frmPatient"));
    // The window belongs to the patient it shows (or to the new one being
    // typed); details typed and not yet stored are answered for before that
    // patient goes.
    PatientBound::follow(this);
    PatientBound::guard(this, [this] { return settleInput(); });
    setWindowTitle(QStringLiteral("Patient Information"));
    WindowKit::makeFixedWindow(this, 8010, 5355);
    setFont(formFont(true));
    leave_ = new FocusLeave(this, [this](QWidget* box) { boxLeft(box); });

    txtnum =
        addBox(QStringLiteral("txtnum"), QStringLiteral("Patient Number:"), kBoxLeft, rowTop(1), 2000, 60);
    txtfirst = addBox(QStringLiteral("txtfirst"), QStringLiteral("First:"), kBoxLeft, rowTop(2), 2520, 60);
    txtlast = addBox(QStringLiteral("txtlast"), QStringLiteral("Last Name:"), kBoxLeft, rowTop(3), 2520, 60);
    txtaddr = addBox(QStringLiteral("txtaddr"), QStringLiteral("Address:"), kBoxLeft, rowTop(4), 5820, 60);
    txt2addr =
        addBox(QStringLiteral("txt2addr"), QStringLiteral("2nd Address:"), kBoxLeft, rowTop(5), 5820, 60);
    txtown = addBox(QStringLiteral("txtown"), QStringLiteral("Town:"), kBoxLeft, rowTop(6), 2520, 60);
    txtstate = addBox(QStringLiteral("txtstate"), QStringLiteral("State:"), 5100, rowTop(6), 540, 4440);
    txtzip = addBox(QStringLiteral("txtzip"), QStringLiteral("Zip:"), 6240, rowTop(6), 1440, 5700);
    txtzip->setMaxLength(10);
    txtzip->setToolTip(QStringLiteral("Use Zip or Zip+4 Format"));

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(WindowKit::twRect(240, 2800, 7530, 30));

    txthome = addBox(QStringLiteral("txthome"), QStringLiteral("Home Phone:"), kBoxLeft, 2980, 1920, 60);
    txtbus = addBox(QStringLiteral("txtbus"), QStringLiteral("Bus Phone:"), 5100, 2980, 1920, 3840);
    for (QLineEdit* phone : {txthome, txtbus}) {
        phone->setMaxLength(14);
        phone->setToolTip(QStringLiteral("Use (123) 456-7890 Format"));
    }
    txtdoc = addBox(QStringLiteral("txtdoc"), QStringLiteral("Doctor's Name:"), kBoxLeft, 3400, 3600, 60);

    // The button row: four buttons of 1200 twips with 240 between, centred.
    const int left = (8010 - (4 * 1200 + 3 * 240)) / 2;
    auto* ok = addButton(QStringLiteral("cmdok"), QStringLiteral("Done"),
                         QStringLiteral("Save and Return to Menu"), left, QStyle::SP_DialogApplyButton);
    connect(ok, &QToolButton::clicked, this, &frmPatient::cmdok_Click);
    auto* cancel =
        addButton(QStringLiteral("cmdcancel"), QStringLiteral("Cancel"),
                  QStringLiteral("Return Without Saving"), left + 1440, QStyle::SP_DialogCancelButton);
    connect(cancel, &QToolButton::clicked, this, &frmPatient::cmdcancel_Click);
    auto* notes =
        addButton(QStringLiteral("cmdNotes"), QStringLiteral("Notes"),
                  QStringLiteral("Click for Patient Notes"), left + 2880, QStyle::SP_FileDialogContentsView);
    connect(notes, &QToolButton::clicked, this, &frmPatient::cmdNotes_Click);
    auto* help =
        addButton(QStringLiteral("cmdHelp"), QStringLiteral("Help"), QStringLiteral("Show Patient Info Help"),
                  left + 4320, QStyle::SP_DialogHelpButton);
    connect(help, &QToolButton::clicked, this, &frmPatient::cmdHelp_Click);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, &frmPatient::cmdHelp_Click);
    // The first key typed goes to the patient number; Tab goes down the boxes
    // as they read, then along the buttons.
    WindowKit::declareKeys(this, {.defaultButton = ok, .cancelButton = cancel, .firstFocus = txtnum});

    // Load: the main window steps aside while the patient is edited.
    Navigator::hideMain();
    WindowKit::centre(this);
    if (!State().PatientOpen)
        newPatientStart_ = PatientCommands::NoPatientSnapshot(State());
    const PatientRecord& p = State().Patient;
    txtnum->setText(p.PatientNumber);
    txtfirst->setText(p.FirstName);
    txtlast->setText(p.LastName);
    txtaddr->setText(p.Address1);
    txt2addr->setText(p.Address2);
    txtown->setText(p.Town);
    txtstate->setText(p.State);
    // Qt cuts text longer than a box's limit even when the program puts it
    // there; a longer value from a file is shown whole, never cut on Done.
    for (auto [box, value] : {std::pair{txtzip, &p.Zip}, std::pair{txthome, &p.HomePhone},
                              std::pair{txtbus, &p.BusPhone}}) {
        box->setMaxLength(std::max(box->maxLength(), int(value->size())));
        box->setText(*value);
    }
    txtdoc->setText(p.DoctorName);
}

// Call this after construction, which sets the plain caption. The locked name boxes keep their
// text, so namesPresent and cmdok_Click still read the names from them.
void frmPatient::prepareInformation(const QString& fileTitle) {
    txtfirst->setEnabled(false);
    txtlast->setEnabled(false);
    setWindowTitle(QStringLiteral("Patient Information - ") + fileTitle);
}

void frmPatient::clearBoxes() {
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
}

QLineEdit* frmPatient::addBox(const QString& name, const QString& label, int left, int top, int width,
                              int labelLeft) {
    auto* caption = new QLabel(label, this);
    caption->setObjectName(QStringLiteral("lbl") + name.mid(3));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setGeometry(WindowKit::twRect(labelLeft, top, left - 60 - labelLeft, kRowHeight));
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setFont(formFont(false));
    box->setGeometry(WindowKit::twRect(left, top, width, kRowHeight));
    leave_->watch(box);
    // The box is named by its caption, for a screen reader.
    caption->setBuddy(box);
    return box;
}

QToolButton* frmPatient::addButton(const QString& name, const QString& caption, const QString& tooltip,
                                   int left, int icon) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(tooltip);
    button->setFont(formFont(false));
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    button->setIconSize(QSize(tw(480), tw(480)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Like a command button, a click takes the focus, so the box being left
    // is checked first.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setGeometry(WindowKit::twRect(left, 3960, 1200, 900));
    return button;
}

void frmPatient::boxLeft(QWidget* box) {
    // Text the patient file cannot keep is refused before any tidying.
    if (auto* line = qobject_cast<QLineEdit*>(box); line && refuseUnkeepable(line))
        return;
    const std::pair<QLineEdit*, void (frmPatient::*)()> handlers[] = {
        {txtfirst, &frmPatient::txtfirst_LostFocus}, {txtlast, &frmPatient::txtlast_LostFocus},
        {txtaddr, &frmPatient::txtaddr_LostFocus},   {txt2addr, &frmPatient::txt2addr_LostFocus},
        {txtown, &frmPatient::txtown_LostFocus},     {txtdoc, &frmPatient::txtdoc_LostFocus},
        {txtstate, &frmPatient::txtstate_LostFocus}, {txtzip, &frmPatient::txtzip_LostFocus},
        {txthome, &frmPatient::txthome_LostFocus},   {txtbus, &frmPatient::txtbus_LostFocus},
    };
    for (const auto& [watched, handler] : handlers)
        if (box == watched) {
            (this->*handler)();
            break;
        }
}

void frmPatient::returnFocus(QLineEdit* box) {
    // The box that took the focus is not being left by the user: no check.
    const auto held = leave_->hold();
    // held must stay a named local: it lasts until the function returns, while an unnamed result
    // would be gone before setFocus runs.
    box->setFocus(Qt::OtherFocusReason);
}

bool frmPatient::refuseUnkeepable(QLineEdit* box) {
    const std::optional<Message> refusal = KeepableText::EntryRefusal(box->text());
    if (!refusal)
        return false;
    ui().ask(*refusal);
    returnFocus(box);
    return true;
}

// --- Leaving a box ---------------------------------------------------------

void frmPatient::setBoxText(QLineEdit* box, const QString& text) {
    // QLineEdit::setText drops the undo history and moves the cursor to the end, so a text that
    // needs no tidying is left alone.
    if (box->text() != text)
        box->setText(text);
}

void frmPatient::properCase(QLineEdit* box) {
    setBoxText(box, FieldRules::ProperCase(box->text()));
}

void frmPatient::txtfirst_LostFocus() {
    properCase(txtfirst);
}
void frmPatient::txtlast_LostFocus() {
    properCase(txtlast);
}
void frmPatient::txtaddr_LostFocus() {
    properCase(txtaddr);
}
void frmPatient::txt2addr_LostFocus() {
    properCase(txt2addr);
}
void frmPatient::txtown_LostFocus() {
    properCase(txtown);
}
void frmPatient::txtdoc_LostFocus() {
    properCase(txtdoc);
}

void frmPatient::txtstate_LostFocus() {
    setBoxText(txtstate, FieldRules::UpperText(txtstate->text()));
}

// The checked text goes into the box before the message appears, so the user reads the message
// with that text in view. check.error holds a value only for a refused entry, and only then does
// the focus return.
void frmPatient::txtzip_LostFocus() {
    const FieldRules::FieldCheck check = FieldRules::CheckZip(txtzip->text());
    setBoxText(txtzip, check.text);
    if (check.error) {
        ui().ask(*check.error);
        returnFocus(txtzip);
    }
}

// Sets error on every call, to false as well as true, so a caller need not clear it first. Moving
// the focus is left to phoneLostFocus.
void frmPatient::phone_test(QString& phone, bool& error) {
    const FieldRules::FieldCheck check = FieldRules::CheckPhone(phone);
    phone = check.text;
    error = check.error.has_value();
    if (check.error)
        ui().ask(*check.error);
}

// Works on a copy of the text and writes it back even when the entry is refused, so the box shows
// what phone_test made of it in both cases.
void frmPatient::phoneLostFocus(QLineEdit* box) {
    QString phone = box->text();
    bool error = false;
    phone_test(phone, error);
    if (error)
        returnFocus(box);
    setBoxText(box, phone);
}

void frmPatient::txthome_LostFocus() {
    phoneLostFocus(txthome);
}
void frmPatient::txtbus_LostFocus() {
    phoneLostFocus(txtbus);
}

// --- Buttons ---------------------------------------------------------------

bool frmPatient::namesPresent() {
    const bool firstEmpty = txtfirst->text().isEmpty();
    const bool lastEmpty = txtlast->text().isEmpty();
    if (!firstEmpty && !lastEmpty)
        return true;
    tell(QStringLiteral("Missing Information - Required Entry\rFirst and Last Name Must Be Entered!"),
         QStringLiteral("Quorvatex Professional Patient Info"), Icon::Information);
    if (firstEmpty)
        txtfirst->setFocus(Qt::OtherFocusReason);
    if (lastEmpty)
        txtlast->setFocus(Qt::OtherFocusReason);
    return false;
}

void frmPatient::cmdok_Click() {
    if (!namesPresent())
        return;
    // Done may come without the focused box being left (the typed input kept
    // as the patient goes), so every box is checked here, in the order of the
    // window.
    for (QLineEdit* box :
         {txtnum, txtfirst, txtlast, txtaddr, txt2addr, txtown, txtstate, txtzip, txthome, txtbus, txtdoc})
        if (refuseUnkeepable(box))
            return;
    AppState& s = State();
    PatientRecord& p = s.Patient;
    // An edit of an open patient marks the record changed, so Close and Exit
    // ask before it is lost; Done without an edit leaves the flag as it was.
    bool edited = false;
    const auto store = [&edited](QString& field, const QLineEdit* box) {
        const QString text = StorableText(box->text());
        if (text != field) {
            field = text;
            edited = true;
        }
    };
    store(p.PatientNumber, txtnum);
    store(p.FirstName, txtfirst);
    store(p.LastName, txtlast);
    store(p.Address1, txtaddr);
    store(p.Address2, txt2addr);
    store(p.Town, txtown);
    store(p.State, txtstate);
    store(p.Zip, txtzip);
    store(p.HomePhone, txthome);
    store(p.BusPhone, txtbus);
    store(p.DoctorName, txtdoc);
    if (!s.PatientOpen) {
        // A new patient becomes open only now; the main window's caption and
        // enabling follow.
        newPatientStart_.reset();
        StartPatient(s, PatientSession::Start::Created, [](AppState& state) {
            state.PatientOpen = true;
            state.PatientFileTitle = state.Patient.LastName + QLatin1Char(' ') + state.Patient.FirstName;
        });
        MarkPatientChanged(s);
    } else if (edited || s.PatientChanged) {
        // An edit marks the record changed; without one, unsaved changes
        // already there are told again, so the copy kept of them takes the
        // details too.
        MarkPatientChanged(s);
    }
    close();
}

// Needs no undo of its own: the box texts reach the record only through cmdok_Click, and
// closeEvent takes back what a new patient left in State().
void frmPatient::cmdcancel_Click() {
    close();
}

void frmPatient::cmdNotes_Click() {
    if (!namesPresent())
        return;
    Navigator::hideMain();
    Navigator::openFor<frmNotes>(this, Navigator::Patient);
}

void frmPatient::cmdHelp_Click() {
    OpenHelp(QStringLiteral("027.htm"));
}

bool frmPatient::boxesEdited() const {
    const PatientRecord& p = State().Patient;
    const std::pair<const QLineEdit*, const QString*> boxes[] = {
        {txtnum, &p.PatientNumber}, {txtfirst, &p.FirstName}, {txtlast, &p.LastName},  {txtaddr, &p.Address1},
        {txt2addr, &p.Address2},    {txtown, &p.Town},        {txtstate, &p.State},    {txtzip, &p.Zip},
        {txthome, &p.HomePhone},    {txtbus, &p.BusPhone},    {txtdoc, &p.DoctorName},
    };
    for (const auto& [box, field] : boxes)
        if (StorableText(box->text()) != *field)
            return true;
    return false;
}

bool frmPatient::settleInput() {
    if (!boxesEdited())
        return true;
    return PatientBound::askAboutInput(
        this,
        QStringLiteral("Patient Information Has Been Entered But Not Saved!\r\nDo You Wish to Keep It?"),
        QStringLiteral("Quorvatex Professional Patient Info"), [this] { cmdok_Click(); },
        [this] { close(); });
}

void frmPatient::closeEvent(QCloseEvent* event) {
    event->accept();
    clearBoxes();
    // Cancel (or the close button) before a new patient's Done: back to no
    // patient, notes and changed flag included, and whatever was opened for
    // the patient who was never made goes too.
    if (newPatientStart_ && !State().PatientOpen) {
        const PatientCommands::NoPatientState before = *newPatientStart_;
        newPatientStart_.reset();
        Session().dropNew([&before](AppState& s) { PatientCommands::RestoreNoPatient(s, before); });
    }
    newPatientStart_.reset();
    if (!PatientBound::closingForPatient())
        Navigator::windowClosed(this);
}
