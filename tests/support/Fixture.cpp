/*
 * Gives each test a fresh shared state and a set of scripted or recording services, and fails a
 * test that leaves scripted answers unused. The reset comes first, because assigning a new
 * AppState would wipe the colours and folders set after it.
 */
#include "support/Fixture.h"

#include <QDir>

void AppFixture::SetUp() {
    State() = AppState{};
    SetColors(State());
    ClearPatientRecord(State());
    ASSERT_TRUE(appDir.isValid());
    SetFolders(State(), appDir.path());
    QDir(appDir.path()).mkpath(QStringLiteral("Patient Files"));
    QDir(appDir.path()).mkpath(QStringLiteral("Help"));

    auto u = std::make_unique<ScriptedUi>();
    // The raw pointer is taken before the move empties its owner.
    ui = u.get();
    platform::install(std::move(u));
    auto p = std::make_unique<platform::RecordingPrinterService>();
    printers = p.get();
    platform::install(std::move(p));
    auto s = std::make_unique<platform::MemorySettings>();
    settings = s.get();
    platform::install(std::move(s));
    auto c = std::make_unique<ScriptedClock>();
    clock = c.get();
    platform::install(std::move(c));
    auto sh = std::make_unique<RecordingShell>();
    shell = sh.get();
    platform::install(std::move(sh));
}

void AppFixture::TearDown() { EXPECT_TRUE(ui->scriptUsed()) << "Scripted answers were left unused"; }

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
