// The program's start without the splash's own wait, against a bare Qt
// widgets program (bench/tools/bare_qt.cpp), each run as a process by wall
// time until its main window is up and it has ended. The program side is the
// tests' scripted build in its "start" mode: the program's own start-up
// (services, instance lock, folders, splash, calibrations, the main window
// and the recovery keeper) with a clock that jumps past the splash's wait.
// Each iteration runs both, in turn (which goes first alternates), so that
// they share the machine's load; the ratio of the sums is a counter of the
// same run (aim: at most 1.5), by wall time and by processor time. Offscreen unless QT_QPA_PLATFORM says
// otherwise; on a display, set QT_QPA_PLATFORM=xcb.
#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A home of its own, so that neither side reads or writes the user's
// settings, folders or instance lock.
struct Home {
    QTemporaryDir dir;
    std::vector<std::string> env;
    std::vector<char*> envp;
    Home() {
        const std::string home = dir.path().toStdString();
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("HOME=", 0) == 0 || v.rfind("XDG_", 0) == 0 || v.rfind("TMPDIR=", 0) == 0)
                continue;
            env.push_back(v);
        }
        env.push_back("HOME=" + home);
        env.push_back("XDG_CONFIG_HOME=" + home + "/config");
        env.push_back("XDG_DATA_HOME=" + home + "/data");
        env.push_back("XDG_CACHE_HOME=" + home + "/cache");
        env.push_back("XDG_RUNTIME_DIR=" + home);
        env.push_back("TMPDIR=" + home);
        if (!std::getenv("QT_QPA_PLATFORM"))
            env.push_back("QT_QPA_PLATFORM=offscreen");
        for (std::string& v : env)
            envp.push_back(v.data());
        envp.push_back(nullptr);
    }
    std::string appDir() const { return dir.path().toStdString() + "/app"; }
};

Home& TheHome() {
    static Home home;
    return home;
}

// Wall and processor time (user and system) of one run, in seconds.
struct Times {
    double wall = -1, cpu = -1;
};

// One run of argv; negative times when it failed.
Times Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    struct rusage usage {};
    const bool ran = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), TheHome().envp.data()) == 0 &&
                     wait4(pid, &status, 0, &usage) == pid;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&quiet);
    if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const auto time = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return {seconds, time(usage.ru_utime) + time(usage.ru_stime)};
}

void BM_StartAgainstBareQt(benchmark::State& st) {
    const std::string appDir = TheHome().appDir();
    if (std::system(("mkdir -p '" + appDir + "'").c_str()) != 0) {
        st.SkipWithError("no application folder");
        return;
    }
    const auto program = [&] { return Run({QVX_SCRIPTED_PROGRAM, appDir, "start"}); };
    const auto bare = [] { return Run({QVX_BARE_QT}); };
    // One run of each first, so that both start from a warm file cache.
    if (program().wall < 0 || bare().wall < 0) {
        st.SkipWithError("a program failed");
        return;
    }
    Times programSum{0, 0}, bareSum{0, 0};
    bool first = true;
    for (auto _ : st) {
        Times p, b;
        if (first) {
            p = program();
            b = bare();
        } else {
            b = bare();
            p = program();
        }
        first = !first;
        if (p.wall < 0 || b.wall < 0) {
            st.SkipWithError("a program failed");
            return;
        }
        programSum.wall += p.wall;
        programSum.cpu += p.cpu;
        bareSum.wall += b.wall;
        bareSum.cpu += b.cpu;
        st.SetIterationTime(p.wall);
    }
    const double n = double(st.iterations());
    st.counters["bare_ms"] = bareSum.wall * 1e3 / n;
    st.counters["ratio"] = programSum.wall / bareSum.wall;
    // Processor time, which the machine's other work disturbs less.
    st.counters["cpu_ms"] = programSum.cpu * 1e3 / n;
    st.counters["bare_cpu_ms"] = bareSum.cpu * 1e3 / n;
    st.counters["cpu_ratio"] = programSum.cpu / bareSum.cpu;
    st.counters["aim_at_most"] = 1.5;
}
BENCHMARK(BM_StartAgainstBareQt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
