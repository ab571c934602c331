#include "patient/qt/frmPatient.h"

#include "help/qt/HelpRule.h"
#include "kit/AppState.h"
#include "kit/PatientSession.h"
#include "kit/StoredText.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/FocusLeave.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/WindowKit.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/FieldRules.h"
#include "patient/KeepableText.h"
#include "patient/qt/frmNotes.h"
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
using ControlKit::Face;
using ControlKit::Kind;

constexpr int kWidth = 8010, kHeight = 5355;
// The form's font is bold; its boxes and buttons are regular.
constexpr Face kFormFace{8.25, true, "MS Sans Serif"};
constexpr Face kPlain{8.25, false, "MS Sans Serif"};
// Labels stand right-aligned in front of their boxes.
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// The pictures of the buttons, in twips.
constexpr int kPictureSize = 480;

// The window's controls (twips), top to bottom: each box follows its label
// (rows 420 apart), then the row of picture buttons (1200 wide, 240 between,
// centred in the window).
// clang-format off
const WindowKit::Window kWindow = {.name = "frmPatient", .title = "Patient Information", .width = kWidth, .height = kHeight};
const ControlKit::Control kControls[] = {
    {.name = "lblnum", .kind = Kind::Label, .at = {60, 240, 1740, 315}, .caption = "Patient Number:", .align = kRight},
    {.name = "txtnum", .kind = Kind::Edit, .at = {1860, 240, 2000, 315}, .face = kPlain},
    {.name = "lblfirst", .kind = Kind::Label, .at = {60, 660, 1740, 315}, .caption = "First:", .align = kRight},
    {.name = "txtfirst", .kind = Kind::Edit, .at = {1860, 660, 2520, 315}, .face = kPlain},
    {.name = "lbllast", .kind = Kind::Label, .at = {60, 1080, 1740, 315}, .caption = "Last Name:", .align = kRight},
    {.name = "txtlast", .kind = Kind::Edit, .at = {1860, 1080, 2520, 315}, .face = kPlain},
    {.name = "lbladdr", .kind = Kind::Label, .at = {60, 1500, 1740, 315}, .caption = "Address:", .align = kRight},
    {.name = "txtaddr", .kind = Kind::Edit, .at = {1860, 1500, 5820, 315}, .face = kPlain},
    {.name = "lbl2addr", .kind = Kind::Label, .at = {60, 1920, 1740, 315}, .caption = "2nd Address:", .align = kRight},
    {.name = "txt2addr", .kind = Kind::Edit, .at = {1860, 1920, 5820, 315}, .face = kPlain},
    {.name = "lblown", .kind = Kind::Label, .at = {60, 2340, 1740, 315}, .caption = "Town:", .align = kRight},
    {.name = "txtown", .kind = Kind::Edit, .at = {1860, 2340, 2520, 315}, .face = kPlain},
    {.name = "lblstate", .kind = Kind::Label, .at = {4440, 2340, 600, 315}, .caption = "State:", .align = kRight},
    {.name = "txtstate", .kind = Kind::Edit, .at = {5100, 2340, 540, 315}, .face = kPlain},
    {.name = "lblzip", .kind = Kind::Label, .at = {5700, 2340, 480, 315}, .caption = "Zip:", .align = kRight},
    {.name = "txtzip", .kind = Kind::Edit, .at = {6240, 2340, 1440, 315}, .tip = "Use Zip or Zip+4 Format", .face = kPlain},
    {.name = "Line1", .kind = Kind::Own, .at = {240, 2800, 7530, 30}},
    {.name = "lblhome", .kind = Kind::Label, .at = {60, 2980, 1740, 315}, .caption = "Home Phone:", .align = kRight},
    {.name = "txthome", .kind = Kind::Edit, .at = {1860, 2980, 1920, 315}, .tip = "Use (123) 456-7890 Format", .face = kPlain},
    {.name = "lblbus", .kind = Kind::Label, .at = {3840, 2980, 1200, 315}, .caption = "Bus Phone:", .align = kRight},
    {.name = "txtbus", .kind = Kind::Edit, .at = {5100, 2980, 1920, 315}, .tip = "Use (123) 456-7890 Format", .face = kPlain},
    {.name = "lbldoc", .kind = Kind::Label, .at = {60, 3400, 1740, 315}, .caption = "Doctor's Name:", .align = kRight},
    {.name = "txtdoc", .kind = Kind::Edit, .at = {1860, 3400, 3600, 315}, .face = kPlain},
    {.name = "cmdok", .kind = Kind::Own, .at = {1245, 3960, 1200, 900}, .caption = "Done", .tip = "Save and Return to Menu", .face = kPlain},
    {.name = "cmdcancel", .kind = Kind::Own, .at = {2685, 3960, 1200, 900}, .caption = "Cancel", .tip = "Return Without Saving", .face = kPlain},
    {.name = "cmdNotes", .kind = Kind::Own, .at = {4125, 3960, 1200, 900}, .caption = "Notes", .tip = "Click for Patient Notes", .face = kPlain},
    {.name = "cmdHelp", .kind = Kind::Own, .at = {5565, 3960, 1200, 900}, .caption = "Help", .tip = "Show Patient Info Help", .face = kPlain},
};
// clang-format on

// The picture of each button.
const std::pair<const char*, QStyle::StandardPixmap> kPictures[] = {
    {"cmdok", QStyle::SP_DialogApplyButton},
    {"cmdcancel", QStyle::SP_DialogCancelButton},
    {"cmdNotes", QStyle::SP_FileDialogContentsView},
    {"cmdHelp", QStyle::SP_DialogHelpButton},
};

// The window's own controls: the line between the address and the phones,
// and the picture buttons.
QWidget* makeOwn(const ControlKit::Control& row, QWidget* window) {
    if (QLatin1String(row.name) == QLatin1String("Line1")) {
        auto* line = new QFrame(window);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    auto* button = new QToolButton(window);
    for (const auto& [name, picture] : kPictures)
        if (QLatin1String(row.name) == QLatin1String(name))
            button->setIcon(window->style()->standardIcon(picture));
    button->setIconSize(QSize(tw(kPictureSize), tw(kPictureSize)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Like a command button, a click takes the focus, so the box being left
    // is checked first.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}
} // namespace


frmPatient::frmPatient() {
    Navigator::setKind(this, Navigator::Kind::Patient);
    WindowKit::makeWindow(this, kWindow);
    // The window belongs to the patient it shows (or to the new one being
    // typed); details typed and not yet stored are answered for before that
    // patient goes.
    PatientBound::follow(this);
    PatientBound::guard(this, [this] { return settleInput(); }, [this] { return keepInput(); });
    setFont(ControlKit::familyFont(kFormFace));
    leave_ = new FocusLeave(this, [this](QWidget* box) { boxLeft(box); });

    const ControlKit::Form form(this, kControls, makeOwn);
    wireBoxes(form);
    wireButtons(form);

    // Load: the main window steps aside while the patient is edited.
    Navigator::hideMain();
    WindowKit::centre(this);
    if (!State().PatientOpen)
        newPatientStart_ = PatientCommands::NoPatientSnapshot(State());
    loadBoxes();
}

void frmPatient::wireBoxes(const ControlKit::Form& form) {
    const std::pair<QLineEdit**, const char*> boxes[] = {
        {&txtnum, "txtnum"},     {&txtfirst, "txtfirst"}, {&txtlast, "txtlast"},   {&txtaddr, "txtaddr"},
        {&txt2addr, "txt2addr"}, {&txtown, "txtown"},     {&txtstate, "txtstate"}, {&txtzip, "txtzip"},
        {&txthome, "txthome"},   {&txtbus, "txtbus"},     {&txtdoc, "txtdoc"},
    };
    for (const auto& [member, name] : boxes) {
        QLineEdit* box = form.get<QLineEdit>(QLatin1String(name));
        *member = box;
        leave_->watch(box);
        // The box is named by its caption, for a screen reader.
        form.get<QLabel>(QStringLiteral("lbl") + QLatin1String(name).mid(3))->setBuddy(box);
    }
    txtzip->setMaxLength(10);
    txthome->setMaxLength(14);
    txtbus->setMaxLength(14);
}

void frmPatient::wireButtons(const ControlKit::Form& form) {
    auto* ok = form.get<QToolButton>(QStringLiteral("cmdok"));
    auto* cancel = form.get<QToolButton>(QStringLiteral("cmdcancel"));
    connect(ok, &QToolButton::clicked, this, &frmPatient::cmdok_Click);
    connect(cancel, &QToolButton::clicked, this, &frmPatient::cmdcancel_Click);
    connect(form.get<QToolButton>(QStringLiteral("cmdNotes")), &QToolButton::clicked, this,
            &frmPatient::cmdNotes_Click);
    connect(form.get<QToolButton>(QStringLiteral("cmdHelp")), &QToolButton::clicked, this,
            &frmPatient::cmdHelp_Click);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, &frmPatient::cmdHelp_Click);
    // The first key typed goes to the patient number; Tab goes down the boxes
    // as they read, then along the buttons.
    WindowKit::declareKeys(this, {.defaultButton = ok, .cancelButton = cancel, .firstFocus = txtnum});
}

void frmPatient::loadBoxes() {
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

void frmPatient::prepareInformation(const QString& fileTitle) {
    txtfirst->setEnabled(false);
    txtlast->setEnabled(false);
    setWindowTitle(QStringLiteral("Patient Information - ") + fileTitle);
}

void frmPatient::clearBoxes() {
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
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
    if (box->text() != text)
        box->setText(text);
}

void frmPatient::properCase(QLineEdit* box) {
    setBoxText(box, FieldRules::NameCase(box->text()));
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

void frmPatient::txtzip_LostFocus() {
    const FieldRules::FieldCheck check = FieldRules::CheckZip(txtzip->text());
    setBoxText(txtzip, check.text);
    if (check.error) {
        ui().ask(*check.error);
        returnFocus(txtzip);
    }
}

void frmPatient::phone_test(QString& phone, bool& error) {
    const FieldRules::FieldCheck check = FieldRules::CheckPhone(phone);
    phone = check.text;
    error = check.error.has_value();
    if (check.error)
        ui().ask(*check.error);
}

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
    if (takeBoxes())
        close();
}

bool frmPatient::takeBoxes() {
    if (!namesPresent())
        return false;
    // Done may come without the focused box being left (the typed input kept
    // as the patient goes), so every box is checked here, in the order of the
    // window.
    for (QLineEdit* box :
         {txtnum, txtfirst, txtlast, txtaddr, txt2addr, txtown, txtstate, txtzip, txthome, txtbus, txtdoc})
        if (refuseUnkeepable(box))
            return false;
    storeBoxes(StorableText);
    return true;
}

void frmPatient::storeBoxes(QString (*stored)(QString)) {
    AppState& s = State();
    PatientRecord& p = s.Patient;
    // An edit of an open patient marks the record changed, so Close and Exit
    // ask before it is lost; Done without an edit leaves the flag as it was.
    bool edited = false;
    const auto store = [&edited, stored](QString& field, const QLineEdit* box) {
        const QString text = stored(box->text());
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
}

bool frmPatient::keepInput() {
    // A new patient without both names cannot be made.
    if (!boxesEdited() ||
        (!State().PatientOpen && (txtfirst->text().isEmpty() || txtlast->text().isEmpty())))
        return false;
    storeBoxes([](QString text) { return KeepableText::Kept(text); });
    return true;
}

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
        [this] {
            // Answered already: the close asks nothing more.
            inputAnswered_ = true;
            close();
        });
}

bool frmPatient::answerForNewNotes() {
    auto* notes = Navigator::find<frmNotes>();
    const bool typed = notes && notes->textChanged();
    const bool saved = State().Patient.PatientNotes != newPatientStart_->record.PatientNotes;
    if (!typed && !saved)
        return true;
    Navigator::focus(this);
    const Answer a = ui().ask(Message{QStringLiteral("Notes Have Been Entered for This New Patient!\r\n"
                                                     "Do You Wish to Keep the Patient and the Notes?"),
                                      QStringLiteral("Quorvatex Professional Patient Info"), Icon::Question,
                                      Buttons::YesNoCancel, Answer::Yes});
    if (a == Answer::No)
        return true;
    // Yes makes the patient as Done would, with the notes as the notes
    // window saves them; a save or a box refused keeps both windows.
    if (a == Answer::Yes && (!typed || notes->saveNotes()) && takeBoxes()) {
        if (notes)
            notes->close();
        return true;
    }
    Navigator::focusBack(this);
    return false;
}

void frmPatient::closeEvent(QCloseEvent* event) {
    // The user's Cancel of a new patient: notes typed or saved for the
    // patient would go with it, so they are asked about first.
    const bool program = PatientBound::closingForPatient() || WindowRegistry::instance().unloading();
    if (newPatientStart_ && !State().PatientOpen && !program && !inputAnswered_ && !answerForNewNotes()) {
        event->ignore();
        return;
    }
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
