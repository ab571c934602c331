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

} // namespace WindowsByName
