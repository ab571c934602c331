#pragma once

#include "patient/PatientCommands.h"

#include <QWidget>

#include <optional>

class FocusLeave;
namespace ControlKit {
class Form;
}
class QLineEdit;

// The patient's demographics: typed for a new patient (New) or changed for an
// open one (Information). Each box is tidied as the user leaves it.
class frmPatient : public QWidget {
    Q_OBJECT
public:
    frmPatient();

    // Prepares the window for Information (changing the open patient): the
    // names cannot be changed and the caption names the patient's file.
    void prepareInformation(const QString& fileTitle);
    // Empties every box (the patient was closed).
    void clearBoxes();

    // Trims a typed phone number and writes it into its standard form; shows
    // the message of a refused entry and sets error. phone comes back trimmed
    // and possibly reformatted.
    void phone_test(QString& phone, bool& error);

    // Lost-focus handlers of the boxes.
    void txtfirst_LostFocus();
    void txtlast_LostFocus();
    void txtaddr_LostFocus();
    void txt2addr_LostFocus();
    void txtown_LostFocus();
    void txtdoc_LostFocus();
    void txtstate_LostFocus();
    void txtzip_LostFocus();
    void txthome_LostFocus();
    void txtbus_LostFocus();

    void cmdok_Click();
    void cmdcancel_Click();
    void cmdNotes_Click();
    void cmdHelp_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Takes the boxes of the form, each watched as it is left and named by
    // its label; and the buttons with their keys.
    void wireBoxes(const ControlKit::Form& form);
    void wireButtons(const ControlKit::Form& form);
    // Fills the boxes from the record.
    void loadBoxes();
    void setBoxText(QLineEdit* box, const QString& text);
    void properCase(QLineEdit* box);
    // Puts the focus back into a box whose entry was refused.
    void returnFocus(QLineEdit* box);
    // Refuses a box holding characters the patient file cannot keep: the
    // message naming them, the focus back in the box, its text as typed.
    // False when the box's text can be kept.
    bool refuseUnkeepable(QLineEdit* box);
    void phoneLostFocus(QLineEdit* box);
    // The names check of Done and Notes; false when a name is missing.
    bool namesPresent();

    // Runs the box's lost-focus handler when the user leaves it.
    void boxLeft(QWidget* box);
    // True when a box holds text the record does not.
    bool boxesEdited() const;
    // Before the patient goes: edited boxes are kept (as Done) or dropped
    // as the user answers; false keeps the window and stops the command.
    bool settleInput();
    // The program ended from outside: edited boxes go into the record (a new
    // patient with both names is made); false when there was nothing.
    bool keepInput();
    // Done's checks, then the boxes into the record; false when refused.
    bool takeBoxes();
    // Every box into the record, in the form stored makes of its text; a
    // new patient becomes open.
    void storeBoxes(QString (*stored)(QString));
    // The user's Cancel of a new patient with notes typed or saved for it:
    // Yes makes the patient with the notes, No drops both, Cancel (or a
    // refusal) keeps the window. False keeps the window.
    bool answerForNewNotes();

    FocusLeave* leave_ = nullptr;
    // The question about the typed input was answered No: closing asks
    // nothing more.
    bool inputAnswered_ = false;
    // For a new patient: the record as New found it, put back unless Done
    // made the patient.
    std::optional<PatientCommands::NoPatientState> newPatientStart_;
    QLineEdit* txtnum = nullptr;
    QLineEdit* txtfirst = nullptr;
    QLineEdit* txtlast = nullptr;
    QLineEdit* txtaddr = nullptr;
    QLineEdit* txt2addr = nullptr;
    QLineEdit* txtown = nullptr;
    QLineEdit* txtstate = nullptr;
    QLineEdit* txtzip = nullptr;
    QLineEdit* txthome = nullptr;
    QLineEdit* txtbus = nullptr;
    QLineEdit* txtdoc = nullptr;
};
