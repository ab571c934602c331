// The program's start without the splash's own wait, against a bare Qt
// widgets program (bench/tools/bare_qt.cpp), each run as a process and timed
// from its start until its main window is up, by the wall clock. The program side is the
// tests' scripted build in its "start" mode: the program's own start-up
// (services, instance lock, folders, splash, calibrations, the main window
// and the recovery keeper) with a clock that jumps past the splash's wait.
// Each iteration runs both, in turn (which goes first alternates), so that
// they share the machine's load; the ratio of the sums is a counter of the
// same run (aim: at most 1.5); the times until each has ended and their
// processor times are counters too. Offscreen unless QT_QPA_PLATFORM says
// otherwise; on a display, set QT_QPA_PLATFORM=xcb. QVX_STARTUP_PROGRAM names
// another build of the scripted program to measure instead.
#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <time.h>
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

// Of one run: the wall time until its main window was up (as it wrote it,
// "UP" and the monotonic clock in nanoseconds, on its standard output) and
// until it had ended, and its processor time (user and system), in seconds.
struct Times {
    double up = -1, wall = -1, cpu = -1;
};

// One run of argv; negative times when it failed.
Times Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    timespec began{};
    clock_gettime(CLOCK_MONOTONIC, &began);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    struct rusage usage {};
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), TheHome().envp.data()) == 0;
    close(out[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; spawned && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, std::size_t(n));
    close(out[0]);
    const bool ran = spawned && wait4(pid, &status, 0, &usage) == pid;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    const std::size_t at = said.find("UP ");
    if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos)
        return {};
    const double up = double(std::strtoll(said.c_str() + at + 3, nullptr, 10)) * 1e-9 -
                      (double(began.tv_sec) + double(began.tv_nsec) * 1e-9);
    const auto time = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return {up, seconds, time(usage.ru_utime) + time(usage.ru_stime)};
}

void BM_StartAgainstBareQt(benchmark::State& st) {
    const std::string appDir = TheHome().appDir();
    if (std::system(("mkdir -p '" + appDir + "'").c_str()) != 0) {
        st.SkipWithError("no application folder");
        return;
    }
    // Another build of the scripted program may be named, to compare two
    // versions of the start in the same run.
    const char* other = std::getenv("QVX_STARTUP_PROGRAM");
    const std::string scripted = other && *other ? other : QVX_SCRIPTED_PROGRAM;
    const auto program = [&] { return Run({scripted, appDir, "start"}); };
    const auto bare = [] { return Run({QVX_BARE_QT}); };
    // One run of each first, so that both start from a warm file cache.
    if (program().wall < 0 || bare().wall < 0) {
        st.SkipWithError("a program failed");
        return;
    }
    Times programSum{0, 0, 0}, bareSum{0, 0, 0};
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
        for (auto [sum, one] : {std::pair{&programSum, &p}, std::pair{&bareSum, &b}}) {
            sum->up += one->up;
            sum->wall += one->wall;
            sum->cpu += one->cpu;
        }
        st.SetIterationTime(p.up);
    }
    const double n = double(st.iterations());
    // Until the main window is up: what the user waits for.
    st.counters["bare_up_ms"] = bareSum.up * 1e3 / n;
    st.counters["ratio"] = programSum.up / bareSum.up;
    // Until the process has ended, and its processor time, which the
    // machine's other work disturbs less.
    st.counters["ended_ms"] = programSum.wall * 1e3 / n;
    st.counters["bare_ended_ms"] = bareSum.wall * 1e3 / n;
    st.counters["cpu_ms"] = programSum.cpu * 1e3 / n;
    st.counters["bare_cpu_ms"] = bareSum.cpu * 1e3 / n;
    st.counters["cpu_ratio"] = programSum.cpu / bareSum.cpu;
    st.counters["aim_at_most"] = 1.5;
}
BENCHMARK(BM_StartAgainstBareQt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
