#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// Every window of the program by its class name, for the tests that go
// through all of them (the patient session, keyboard, accessibility and
// picture tables). The program itself opens windows by type only.
namespace WindowsByName {

// The names of every window of the program, sorted.
QStringList names();
// The live window named name, loaded (through the window registry) when it
// is not loaded yet; null when the program has no window of that name.
QWidget* load(const QString& name);
// Fills a loaded window as the program fills it before it shows it, at the
// given visit: the calendar for a perio visit, the curve of the perio paper,
// the two views, tooth I - 8, site 5, the actual scores, the wait message.
// Windows the program shows as they load are left as they are.
void fillAsShown(QWidget* window, int visit = 1);

} // namespace WindowsByName
