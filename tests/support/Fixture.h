#pragma once

#include "kit/AppState.h"
#include "support/PatientBuilder.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedUi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Base fixture: a fresh application state (colours set, record cleared, the
// application folder in a temporary directory) and scripted platform services.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Path of a file inside the temporary application folder.
    QString appPath(const QString& name) const { return State().AppDir + name; }
    // Writes readings, visits and calibrations into the state.
    PatientBuilder patient() { return PatientBuilder(state); }

    AppState& state = State();
    ScriptedUi* ui = nullptr;
    platform::RecordingPrinterService* printers = nullptr;
    platform::MemorySettings* settings = nullptr;
    ScriptedClock* clock = nullptr;
    RecordingShell* shell = nullptr;
    QTemporaryDir appDir;
};

// Operators so that gtest prints Qt strings readably.
void PrintTo(const QString& s, std::ostream* os);
