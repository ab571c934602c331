#pragma once

#include <QString>

// Opens a help page ("000.htm", "015.htm", ...) in the help browser, the one
// way every Help button and the main window's Contents open help:
// HelpPage is set; HelpFromSubWindow becomes False for the contents page and
// True for every other page; an open help window is closed (its close rule
// sees the flag of that moment: the contents, notes and patient pages set the
// flag first, the others close first); then the help window opens afresh.
void OpenHelp(const QString& page);

// The page that opens with the flag set before an open help window closes.
bool SetsFlagBeforeClosing(const QString& page);
