#pragma once

#include <QWidget>

#include <functional>

// Windows that show or edit the open patient belong to it: when it goes
// (closed, another patient opened or made, a new one dropped), they go with
// it, so no caption, colour or typed value of one patient survives into the
// next one's record. The patient session (kit/PatientSession.h) says when.
namespace PatientBound {

// window closes when the patient it shows goes. Its typed input was settled
// before (guard), so the close asks nothing.
void follow(QWidget* window);
// True when window follows the patient.
bool follows(const QWidget* window);

// window holds typed input: before the patient goes, settle answers for it,
// asking what the window's own close would ask. It returns false to keep
// everything as it is, which stops the command. keep puts the input into the
// record without asking, when the program is ended from outside (a signal,
// the display gone), and says whether there was any.
void guard(QWidget* window, std::function<bool()> settle, std::function<bool()> keep = {});

// The question of a window holding typed input, asked with the window in
// front: Yes runs store (as the window's Done would; settled once the window
// has closed, so a refused entry keeps it and stops the command), No runs
// drop (the window's part of the record put back as it was loaded, and the
// window closed), Cancel keeps everything as it is, with the window that
// asked active again. True when the input was settled.
bool askAboutInput(QWidget* window, const QString& text, const QString& title,
                   const std::function<void()>& store, const std::function<void()>& drop);

// True while the windows of a patient that is going are being closed: a
// window's close asks nothing then.
bool closingForPatient();

} // namespace PatientBound
