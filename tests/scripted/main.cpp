// A test build of the program: the program's own start, made of the same
// parts as main() makes it of, with scripted message boxes, dialogs and clock, and a few scripted steps of
// entry once the main window is up. Instead of the program's own command
// line, this build, made with the tests, takes these arguments:
//
//   quorvatex_scripted <app folder> enter <patient file>
//       opens the patient file and enters readings through the windows (a
//       tooth's Done, an added visit, a visit date, a sialo entry, notes saved,
//       the patient's details edited), then prints "ENTERED" and waits to be
//       ended from outside;
//   quorvatex_scripted <app folder> type <patient file>
//       opens the patient file and types into three windows without
//       finishing any (a tooth's score without Done, notes not saved, the
//       patient's details without Done), then prints "TYPED" and waits to be
//       ended from outside;
//   quorvatex_scripted <app folder> type-asking <patient file>
//       the same with the real message boxes, and then File, Close, whose
//       question about the tooth's scores stays up: prints "ASKING" while
//       it waits for an answer;
//   quorvatex_scripted <app folder> restore <patient file>
//       answers Yes to the question at start, prints what was opened, saves
//       (the save dialog answered with the patient file) and ends;
//   quorvatex_scripted <app folder> second
//       starts while another copy runs, answering nothing;
//   quorvatex_scripted <app folder> start
//       starts without the splash's wait (the clock jumps past it and the
//       splash's pauses do not sleep), prints "UP" and the monotonic clock
//       in nanoseconds once the main window is up, and ends: the start-up
//       benchmark times it.
//
// Every message box shown is printed as "MESSAGE=<text>", line ends escaped.
#include "entry/qt/frmCalendar.h"
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSaliva.h"
#include "entry/qt/frmSialoView.h"
#include "entry/qt/frmTooth.h"
#include "kit/AppState.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/PatientCommands.h"
#include "patient/RecoveryCopy.h"
#include "patient/qt/frmNotes.h"
#include "patient/qt/frmPatient.h"
#include "platform/Services.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/SpinArrows.h"
#include "shell/qt/Startup.h"
#include "shell/qt/frmMain.h"
#include "support/ScriptedUi.h"

#include <QCheckBox>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

#include <time.h>

namespace {

ScriptedUi* g_ui = nullptr;

QString Escaped(QString text) {
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

void Say(const QString& key, const QString& value) {
    std::printf("%s=%s\n", qPrintable(key), Escaped(value).toUtf8().constData());
    std::fflush(stdout);
}

void SayMessages() {
    if (!g_ui)
        return; // the real message boxes
    for (const platform::Message& m : g_ui->messages)
        Say(QStringLiteral("MESSAGE"), m.text);
    g_ui->messages.clear();
}

template <class T> T* Child(QWidget* window, const QString& name) {
    T* w = window ? window->findChild<T*>(name) : nullptr;
    if (!w)
        Say(QStringLiteral("MISSING"), name);
    return w;
}

void Click(QWidget* window, const QString& name) {
    if (auto* button = Child<QAbstractButton>(window, name))
        button->click();
}

void ClickBox(QWidget* view, int box) {
    if (auto* label = Child<QLabel>(view, QStringLiteral("color_%1").arg(box)))
        QTest::mouseClick(label, Qt::LeftButton);
}

template <class T> T* Loaded() { return WindowRegistry::instance().find<T>(); }

void Settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The readings the killed run enters, each through its window.
void Enter() {
    auto* main = Loaded<frmMain>();
    main->mnuOpen_Click();

    // Tooth 5 of visit 1: sites 1 and 3 scored 120 and 35.
    main->mnuPerio_Click();
    auto* perio = Loaded<frmDataView>();
    ClickBox(perio, 5);
    if (auto* tooth = Loaded<frmTooth>()) {
        for (const auto& [k, score] : {std::pair{1, "120"}, std::pair{3, "35"}}) {
            Child<QCheckBox>(tooth, QStringLiteral("Check_%1").arg(k))->setChecked(true);
            Child<QLineEdit>(tooth, QStringLiteral("vals_%1").arg(k))->setText(QLatin1String(score));
        }
        Click(tooth, QStringLiteral("cmdok"));
    }
    Settle();

    // A second visit (Auto Fill), dated with the calendar.
    Click(perio, QStringLiteral("cmdaddvisit"));
    Child<SpinArrows>(perio, QStringLiteral("UpDown1"))->clickForward();
    if (auto* date = Child<QWidget>(perio, QStringLiteral("calyesno")))
        QTest::mouseClick(date, Qt::LeftButton);
    if (auto* calendar = Loaded<frmCalendar>())
        calendar->MonthView_DateDblClick();
    Settle();

    // Sialo site 3 of visit 1 scored 88.
    main->mnuSialo_Click();
    ClickBox(Loaded<frmSialoView>(), 3);
    if (auto* saliva = Loaded<frmSaliva>()) {
        Child<QLineEdit>(saliva, QStringLiteral("txtsaliva"))->setText(QStringLiteral("88"));
        Click(saliva, QStringLiteral("cmdok"));
    }
    Settle();

    // Notes saved, then the doctor's name edited.
    main->mnuNotes_Click();
    if (auto* notes = Loaded<frmNotes>()) {
        notes->editor()->setPlainText(QStringLiteral("Bleeding on probing"));
        notes->mnuSave_Click();
    }
    Settle();
    main->mnuInfo_Click();
    if (auto* patient = Loaded<frmPatient>()) {
        Child<QLineEdit>(patient, QStringLiteral("txtdoc"))->setText(QStringLiteral("Dr. Wells"));
        Click(patient, QStringLiteral("cmdok"));
    }
    Settle();
    if (auto* keeper = Recovery::Keeper::active())
        keeper->flush();
    SayMessages();
    Say(QStringLiteral("ENTERED"), QStringLiteral("1"));
}

// Input typed and left in its windows, as a user has it when the session is
// stopped.
void Type(const QString& patientFile, bool asking) {
    auto* main = Loaded<frmMain>();
    PatientCommands::OpenFile(State(), patientFile);
    main->mnuPerio_Click();
    ClickBox(Loaded<frmDataView>(), 5);
    if (auto* tooth = Loaded<frmTooth>()) {
        Child<QCheckBox>(tooth, QStringLiteral("Check_1"))->setChecked(true);
        Child<QLineEdit>(tooth, QStringLiteral("vals_1"))->setText(QStringLiteral("120"));
    }
    Settle();
    main->mnuNotes_Click();
    if (auto* notes = Loaded<frmNotes>())
        notes->editor()->setPlainText(QStringLiteral("Bleeding on probing"));
    Settle();
    main->mnuInfo_Click();
    if (auto* patient = Loaded<frmPatient>())
        Child<QLineEdit>(patient, QStringLiteral("txtdoc"))->setText(QStringLiteral("Dr. Wells"));
    Settle();
    SayMessages();
    Say(QStringLiteral("COPY"), QString::number(int(QFileInfo::exists(Recovery::CopyPath(State())))));
    Say(QStringLiteral("TYPED"), QStringLiteral("1"));
    if (!asking)
        return;
    // Said from within the box's own wait, once it is up.
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (QApplication::activeModalWidget()) {
            Say(QStringLiteral("ASKING"), QStringLiteral("1"));
            poll->stop();
        }
    });
    poll->start(20);
    main->mnuClose_Click();
    Say(QStringLiteral("ANSWERED"), QStringLiteral("1"));
}

void Restored(const QString& patientFile) {
    AppState& s = State();
    auto* main = Loaded<frmMain>();
    SayMessages();
    Say(QStringLiteral("CAPTION"), main->windowTitle());
    Say(QStringLiteral("CHANGED"), QString::number(int(bool(s.PatientChanged))));
    Say(QStringLiteral("FILE"), s.PatientFilePath);
    main->mnuSave_Click();
    Say(QStringLiteral("CHANGED"), QString::number(int(bool(s.PatientChanged))));
    Say(QStringLiteral("COPY"), QString::number(int(QFileInfo::exists(Recovery::CopyPath(s)))));
    Say(QStringLiteral("SAVED"), patientFile);
    Navigator::endProgram();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const QString appDir = QString::fromLocal8Bit(argv[1]);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString patientFile = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    const int code = [&] {
        // The arguments above in place of the program's command line.
        const auto app = MakeApplication(argc, argv);
        InstallProgramServices();
        auto ui = std::make_unique<ScriptedUi>();
        g_ui = ui.get();
        if (mode == QLatin1String("enter"))
            g_ui->pickFile(patientFile);
        else if (mode == QLatin1String("restore"))
            g_ui->answer(platform::Answer::Yes).pickFile(patientFile);
        platform::install(std::move(ui));
        if (mode == QLatin1String("type-asking")) {
            platform::install(std::make_unique<platform::QtUi>());
            g_ui = nullptr;
        }
        // The clock moves a second each reading: the splash wait is short and
        // the copy's time known to the minute.
        auto clock = std::make_unique<ScriptedClock>();
        clock->stepMs = mode == QLatin1String("start") ? 3000 : 1000;
        platform::install(std::move(clock));

        const auto copy = BecomeRunningCopy(appDir, QString());
        if (!copy)
            return 0;
        const auto keeper = KeepUnsavedReadings(*app);
        std::function<void()> started;
        std::function<void()> pump = WaitWithSplash;
        if (mode == QLatin1String("enter"))
            started = Enter;
        else if (mode == QLatin1String("type") || mode == QLatin1String("type-asking"))
            started = [patientFile, mode] { Type(patientFile, mode == QLatin1String("type-asking")); };
        else if (mode == QLatin1String("restore"))
            started = [patientFile] { Restored(patientFile); };
        if (mode == QLatin1String("start")) {
            // The splash's pauses handle the events without sleeping.
            pump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); };
            started = [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("UP %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            };
        }
        StartProgram(appDir, pump, keeper.get());
        if (started)
            QTimer::singleShot(0, app.get(), started);
        return app->exec();
    }();
    SayMessages();
    Say(QStringLiteral("END"), QString::number(code));
    return code;
}
