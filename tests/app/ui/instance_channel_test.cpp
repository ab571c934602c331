#include "kit/FileName.h"
#include "shell/qt/InstanceChannel.h"
#include "shell/qt/Startup.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <future>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

// How a later start of the program reaches the copy that runs.
namespace {

using InstanceChannel::Request;

// Sets an environment variable for as long as it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), was_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (was_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool was_;
    QByteArray old_;
};

// Runs the event loop until done holds or the wait runs out.
template <class F> bool WaitFor(F done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < waits::kLongMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A private runtime folder, as a desktop session gives each user.
class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
        env.emplace("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    // Short, as a session's own (/run/user/N) is: a socket's path has a
    // limit of its own, past which the folder is passed over, and a build
    // folder deep in a home folder would pass it.
    QTemporaryDir runtime{QStringLiteral("/tmp/qvx-runtime-XXXXXX")};
    std::optional<ScopedEnv> env;
};

} // namespace

TEST(InstanceChannelRequest, TravelsWholeOrNotAtAll) {
    const QString undecodable = DecodeFileName("/data/M\xfcller.pdf");
    for (const QString& file : {QString(), QStringLiteral("/data/Doe John.pdf"), undecodable}) {
        SCOPED_TRACE(file.toStdString());
        const std::optional<Request> back = InstanceChannel::Decode(InstanceChannel::Encode(Request{file}));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(EncodeFileName(back->file), EncodeFileName(file));
    }
    const QByteArray whole = InstanceChannel::Encode(Request{QStringLiteral("/a.pdf")});
    QByteArray longer = whole;
    longer[whole.size() - 7] = char(0x7f); // the length's lowest byte
    QByteArray withZero = whole;
    withZero[whole.size() - 1] = '\0';
    QByteArray otherMagic = whole;
    otherMagic[0] = 'X';
    const struct {
        const char* what;
        QByteArray bytes;
    } broken[] = {
        {"nothing", {}},
        {"the header cut", whole.left(10)},
        {"the name cut", whole.chopped(1)},
        {"bytes after the name", whole + "x"},
        {"a length past the bytes", longer},
        {"a zero byte in the name", withZero},
        {"another program's greeting", otherMagic},
        {"a length past what a name may have",
         whole.left(whole.size() - 10) + QByteArray("\x7f\xff\xff\xff")},
    };
    for (const auto& row : broken) {
        SCOPED_TRACE(row.what);
        EXPECT_FALSE(InstanceChannel::Decode(row.bytes).has_value());
    }
}

// The socket lives where only its user may enter: another user could
// otherwise listen in the copy's place and be handed patient files.
TEST_F(ChannelTest, TheSocketIsOnlyMadeInAFolderOfTheUsersOwn) {
    EXPECT_EQ(InstanceChannel::SocketFolder(), runtime.path());
    const QString path = InstanceChannel::SocketPath(QStringLiteral("a"));
    EXPECT_TRUE(path.startsWith(runtime.path() + QLatin1Char('/'))) << path.toStdString();
    EXPECT_NE(InstanceChannel::SocketPath(QStringLiteral("b")), path) << "another installation";
    {
        const ScopedEnv display("DISPLAY", ":97");
        EXPECT_NE(InstanceChannel::SocketPath(QStringLiteral("a")), path) << "another display";
    }
    EXPECT_EQ(InstanceChannel::SocketPath(QStringLiteral("a")), path);

    // A runtime folder others may enter, or a link to one, is passed over
    // for a private folder of the user's in the temporary folder.
    const QString open = runtime.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    const QString link = runtime.filePath(QStringLiteral("link"));
    const QString target = runtime.filePath(QStringLiteral("private"));
    ASSERT_TRUE(QDir().mkdir(target));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0700), 0);
    ASSERT_TRUE(QFile::link(target, link));
    for (const QString& folder : {open, link}) {
        SCOPED_TRACE(folder.toStdString());
        const ScopedEnv other("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        const QString chosen = InstanceChannel::SocketFolder();
        ASSERT_FALSE(chosen.isEmpty());
        EXPECT_NE(chosen, folder);
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(chosen).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_mode & 077, 0u);
    }
}

// A request reaches the server whole and is answered; nobody listening, or a
// client that sends anything else, comes to nothing.
TEST_F(ChannelTest, ARequestReachesTheListeningCopyAndNothingElseDoes) {
    const QString path = InstanceChannel::SocketPath(QStringLiteral("channel-test"));
    EXPECT_FALSE(InstanceChannel::Send(path, Request{QStringLiteral("/x.pdf")}, 2000)) << "nobody listens";

    std::vector<QString> taken;
    InstanceChannel::Server server([&](const Request& r) { taken.push_back(r.file); });
    ASSERT_TRUE(server.listen(path)) << server.errorString().toStdString();

    const QString file = DecodeFileName("/data/M\xfcller.pdf");
    auto sent = std::async(std::launch::async, [&] { return InstanceChannel::Send(path, Request{file}); });
    ASSERT_TRUE(WaitFor([&] { return !taken.empty(); }));
    EXPECT_TRUE(sent.get());
    EXPECT_EQ(EncodeFileName(taken.at(0)), QByteArray("/data/M\xfcller.pdf"));

    // Garbage: the connection is dropped and nothing is asked.
    QLocalSocket stranger;
    stranger.connectToServer(path);
    ASSERT_TRUE(stranger.waitForConnected(waits::kLongMs));
    stranger.write("GET / HTTP/1.0\r\n\r\n");
    stranger.flush();
    ASSERT_TRUE(WaitFor([&] { return stranger.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(taken.size(), 1u);

    // A socket left behind by a copy that ended is taken over.
    InstanceChannel::Server next([&](const Request& r) { taken.push_back(r.file); });
    EXPECT_TRUE(next.listen(path));
}

#ifdef QVX_PROGRAM
// A second start of the program itself with a file whose name is not valid
// UTF-8, given relative to its own working folder: the copy that runs gets
// the file's absolute name with the same bytes, and the second start ends at
// once without a word.
TEST_F(ChannelTest, ASecondStartHandsItsFileToTheCopyThatRuns) {
    // The program in a folder of the test's own: the lock and the socket
    // are the test's alone.
    QTemporaryDir installation;
    ASSERT_TRUE(installation.isValid());
    const QString program = installation.filePath(QStringLiteral("quorvatex"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVX_PROGRAM), program));
    const auto lock = AcquireInstanceLock(installation.path());
    ASSERT_NE(lock, nullptr);
    std::vector<QByteArray> taken;
    InstanceChannel::Server server([&](const Request& r) { taken.push_back(EncodeFileName(r.file)); });
    ASSERT_TRUE(server.listen(InstanceChannel::SocketPath(InstanceKey(installation.path()))));

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QProcess second;
    second.setWorkingDirectory(work.path());
    // The shell passes the name's bytes as they are.
    second.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf 'M\\374ller.pdf')\""), program});
    ASSERT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], QFile::encodeName(QDir(work.path()).canonicalPath()) + "/M\xfcller.pdf");

    // Without a file the copy that runs is asked to come to the front, and
    // the second start then says that only one copy runs: it waits for its
    // message to be answered, which nobody here does.
    QProcess bare;
    bare.setWorkingDirectory(work.path());
    bare.start(program, {});
    ASSERT_TRUE(WaitFor([&] { return taken.size() == 2; })) << "no request came";
    EXPECT_TRUE(taken[1].isEmpty());
    EXPECT_EQ(bare.state(), QProcess::Running) << "the message box is up";
    bare.kill();
    bare.waitForFinished(waits::kLongMs);
}
#endif
