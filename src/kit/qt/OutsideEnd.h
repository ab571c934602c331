#pragma once

// The program ended from outside rather than by the user's Exit: a stopped
// desktop session or `kill` (SIGTERM), a closed terminal (SIGHUP), Ctrl+C
// (SIGINT), or the connection to the display lost. There is no one to ask
// then, so nothing is asked and nothing is saved to a patient file; instead
// the typed input of every window (a tooth's scores not yet done, notes not
// yet saved, patient details not yet done) goes into the record and the
// copy of unsaved readings is written, which the next start offers back.
namespace OutsideEnd {

// From now on the three signals and a lost display end the program that way.
// A signal's handler only wakes the event loop (it writes the signal's number
// to a socket the loop watches), and the loop keeps the input, closes a
// question that is up as Escape would, closes the windows and ends the
// program with 128 + the signal's number. A lost
// display is told by the platform just before it ends the process itself:
// the input is kept then, at once.
void install();

// Puts every window's typed input into the record and writes the copy of
// unsaved readings now; the copy then stops following the patient, so that
// nothing done while the program ends removes or overwrites it.
void KeepTypedInput();

} // namespace OutsideEnd
