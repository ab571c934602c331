#include "kit/qt/Navigator.h"
#include "kit/qt/WindowRegistry.h"
#include "support/UiFixture.h"
#include "support/WindowsByName.h"

#include <QDirIterator>

#include <QCloseEvent>
#include <QPointer>

#include <vector>

namespace {

// Every window closed, in order, by its object name.
std::vector<QString> closedOrder;

class TestWindowA : public QWidget {
    Q_OBJECT
public:
    TestWindowA() { setObjectName(QStringLiteral("TestWindowA")); }

protected:
    void closeEvent(QCloseEvent* event) override {
        closedOrder.push_back(objectName());
        event->accept();
    }
};

class TestWindowB : public TestWindowA {
    Q_OBJECT
public:
    TestWindowB() { setObjectName(QStringLiteral("TestWindowB")); }
};

// A window that will not close (its unload is cancelled).
class StubbornWindow : public QWidget {
    Q_OBJECT
public:
    StubbornWindow() { setObjectName(QStringLiteral("StubbornWindow")); }

protected:
    void closeEvent(QCloseEvent* event) override {
        closedOrder.push_back(objectName());
        event->ignore();
    }
};

// A window kept when closed: it tells the Navigator of its close, as every
// window does, and counts its reopenings.
class KeptWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr bool KeptWhenClosed = true;
    KeptWindow() { setObjectName(QStringLiteral("KeptWindow")); }
    void reopen() { ++reopened; }
    int reopened = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        closedOrder.push_back(objectName());
        event->accept();
        Navigator::windowClosed(this);
    }
};

} // namespace

class WindowRegistryTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        closedOrder.clear();
    }
    WindowRegistry& registry = WindowRegistry::instance();
};

TEST_F(WindowRegistryTest, OneLiveInstancePerWindowClass) {
    auto* a = registry.load<TestWindowA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(registry.load<TestWindowA>(), a);
    EXPECT_EQ(registry.find(QStringLiteral("TestWindowA")), a);
    EXPECT_TRUE(a->testAttribute(Qt::WA_DeleteOnClose));
    // A window of a derived class is a window of its own.
    auto* b = registry.load<TestWindowB>();
    EXPECT_NE(static_cast<QWidget*>(b), static_cast<QWidget*>(a));
    EXPECT_EQ(registry.find(QStringLiteral("TestWindowB")), b);
    EXPECT_EQ(registry.loaded(), (QList<QWidget*>{a, b}));
}

// The tests that go through every window know them all: one for each window
// header in the sources, loaded under its own name.
TEST_F(WindowRegistryTest, TheWindowsByNameAreEveryWindowOfTheProgram) {
    QStringList headers;
    QDirIterator it(QStringLiteral(QVX_SOURCE_DIR "/src"), {QStringLiteral("frm*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        headers.append(it.nextFileInfo().completeBaseName());
    headers.sort();
    EXPECT_EQ(WindowsByName::names(), headers);
    for (const QString& name : WindowsByName::names()) {
        SCOPED_TRACE(name.toStdString());
        QWidget* w = WindowsByName::load(name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), name);
        EXPECT_EQ(WindowsByName::load(name), w);
        UnloadAllWindows();
    }
    EXPECT_EQ(WindowsByName::load(QStringLiteral("frmNoSuchWindow")), nullptr);
}

// The Navigator tells windows apart by the kind each sets when it is made,
// not by their names: each window it has a rule for is of its own kind.
TEST_F(WindowRegistryTest, EachWindowTheNavigatorLeadsIsOfItsOwnKind) {
    using Navigator::Kind;
    const struct {
        const char* window;
        Kind kind;
    } rows[] = {
        {"frmAbout", Kind::About},         {"frmBrowser", Kind::Browser},     {"frmCalculator", Kind::Other},
        {"frmCalendar", Kind::Calendar},   {"frmCalibrate", Kind::Calibrate}, {"frmChartTabs", Kind::Charts},
        {"frmCurve", Kind::Curve},         {"frmDataView", Kind::DataView},   {"frmMain", Kind::Main},
        {"frmNotes", Kind::Notes},         {"frmPatient", Kind::Patient},     {"frmSaliva", Kind::Saliva},
        {"frmSelect", Kind::Other},        {"frmSialoAll", Kind::SialoAll},   {"frmSialoOne", Kind::SialoOne},
        {"frmSialoView", Kind::SialoView}, {"frmSplash", Kind::Other},        {"frmTables", Kind::Tables},
        {"frmTooth", Kind::Tooth},         {"frmToothView", Kind::ToothView}, {"frmVolPrint", Kind::VolPrint},
        {"frmVolume", Kind::Volume},       {"frmWait", Kind::Wait},           {"frmexport", Kind::Export},
    };
    QStringList named;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.window);
        named << QString::fromLatin1(row.window);
        QWidget* w = WindowsByName::load(QString::fromLatin1(row.window));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Navigator::kindOf(w), row.kind);
        UnloadAllWindows();
    }
    named.sort();
    EXPECT_EQ(named, WindowsByName::names()) << "every window is in the table";
    EXPECT_EQ(Navigator::kindOf(nullptr), Kind::Other);
    QWidget plain;
    EXPECT_EQ(Navigator::kindOf(&plain), Kind::Other);
}

TEST_F(WindowRegistryTest, AClosedWindowIsGoneAtOnceAndLoadsAfresh) {
    QPointer<TestWindowA> a = registry.load<TestWindowA>();
    a->show();
    a->close();
    // Qt deletes it only later, but it is unloaded now.
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(registry.find<TestWindowA>(), nullptr);
    EXPECT_EQ(registry.find(QStringLiteral("TestWindowA")), nullptr);
    EXPECT_TRUE(registry.loaded().isEmpty());
    auto* again = registry.load<TestWindowA>();
    EXPECT_NE(again, a.data());
    flush();
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(registry.find<TestWindowA>(), again);
    // hide() only hides.
    again->show();
    again->hide();
    EXPECT_EQ(registry.find<TestWindowA>(), again);
}

TEST_F(WindowRegistryTest, UnloadAfterClosesTheNewestFirstAndForcesTheStubborn) {
    auto* first = registry.load<TestWindowA>();
    registry.load<TestWindowB>();
    QPointer<StubbornWindow> stubborn = new StubbornWindow;
    registry.track(stubborn);
    registry.unloadAfter(first);
    EXPECT_EQ(closedOrder, (std::vector<QString>{QStringLiteral("StubbornWindow"), QStringLiteral("TestWindowB")}));
    EXPECT_TRUE(stubborn.isNull()); // destroyed although it refused
    EXPECT_EQ(registry.loaded(), (QList<QWidget*>{first}));
}

TEST_F(WindowRegistryTest, NavigatorOpensForACallerAndGivesTheFocusBack) {
    state.CallerMarker.clear();
    auto* opened = Navigator::openFor<TestWindowA>(nullptr, Navigator::Main);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(state.CallerMarker, QStringLiteral("MAIN"));
    // The marker belongs to the chart and notes windows: another window
    // closing leaves it, and the focus, alone.
    Navigator::windowClosed(opened);
    EXPECT_EQ(state.CallerMarker, QStringLiteral("MAIN"));
    EXPECT_TRUE(Navigator::isLoaded(opened));
    opened->close();
    EXPECT_FALSE(Navigator::isLoaded(opened));
}

TEST_F(WindowRegistryTest, LoadAfreshGivesANewWindow) {
    QWidget* fresh = Navigator::open<TestWindowA>(nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isVisible());
    QPointer<QWidget> previous = fresh;
    auto* afresh = Navigator::loadAfresh<TestWindowA>(nullptr);
    EXPECT_TRUE(previous.isNull());
    EXPECT_FALSE(afresh->isVisible()); // to be prepared before it is shown
    EXPECT_EQ(Navigator::find<TestWindowA>(), afresh);
}

// A closed window of a class that keeps its window is unloaded (not found,
// not loaded) but kept hidden, and the next load reopens that same window;
// one kept window of a class is enough; the program's end deletes it.
TEST_F(WindowRegistryTest, AWindowKeptWhenClosedIsReopenedByTheNextLoad) {
    QPointer<KeptWindow> first = registry.load<KeptWindow>();
    first->show();
    first->close();
    flush();
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(registry.find<KeptWindow>(), nullptr);
    EXPECT_FALSE(Navigator::isLoaded(first));
    EXPECT_EQ(registry.kept(), QList<QWidget*>{first.data()});

    KeptWindow* again = registry.load<KeptWindow>();
    EXPECT_EQ(again, first.data());
    EXPECT_EQ(again->reopened, 1);
    EXPECT_TRUE(Navigator::isLoaded(again));
    EXPECT_TRUE(registry.kept().isEmpty());

    // A second window of the class, closed while the first is kept, goes.
    again->show();
    again->close();
    QPointer<KeptWindow> second = new KeptWindow;
    registry.track(second, WindowRegistry::Keep::WhenClosed);
    second->show();
    second->close();
    flush();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(registry.kept(), QList<QWidget*>{first.data()});

    // The program's end: loaded or kept, none is left.
    ASSERT_EQ(registry.kept(), QList<QWidget*>{first.data()});
    QPointer<KeptWindow> loadedAtEnd = registry.load<KeptWindow>();
    loadedAtEnd->show();
    loadedAtEnd->close();
    QPointer<KeptWindow> keptAtEnd = new KeptWindow;
    registry.track(keptAtEnd, WindowRegistry::Keep::WhenClosed);
    keptAtEnd->show();
    registry.unloadAfter(nullptr);
    flush();
    EXPECT_TRUE(loadedAtEnd.isNull());
    EXPECT_TRUE(keptAtEnd.isNull());
    EXPECT_TRUE(registry.kept().isEmpty());
}

#include "window_registry_test.moc"
