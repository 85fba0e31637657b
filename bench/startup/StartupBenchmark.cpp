// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Start-up of the program against a bare Qt Widgets window: each run starts
// the executable, which quits once its window has painted and the event loop
// is idle, and measures the time until it has exited and its peak resident
// memory. The two alternate, so that a slower stretch of the machine hits
// both alike. It prints figures and goals; it never fails on a timing.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int RunsEach = 15;
constexpr unsigned TimeoutSeconds = 30;
constexpr double TimeRatioGoal = 1.15;
constexpr double MemoryRatioGoal = 1.10;

struct TRun {
    double Milliseconds { 0 };
    double CpuMilliseconds { 0 };
    double PeakMiB { 0 };
};

struct TVariant {
    const char* Name;
    const char* Path;
    std::vector<TRun> Runs;
};

std::runtime_error SystemError(const std::string& what)
{
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// What the child wrote, kept to its last lines: Qt's own report of why it
// could not start is there.
std::string Tail(int fd)
{
    std::string text;
    char buffer[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    constexpr std::size_t MaxShown = 2000;
    return text.size() > MaxShown ? "..." + text.substr(text.size() - MaxShown) : text;
}

std::string HowItEnded(int status)
{
    if (WIFEXITED(status))
        return "exited with code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return "did not reach idle within " + std::to_string(TimeoutSeconds) + " s";
    if (WIFSIGNALED(status))
        return std::string("was killed by signal ") + strsignal(WTERMSIG(status));
    return "ended with status " + std::to_string(status);
}

double MillisecondsOf(const timeval& time)
{
    return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
}

TRun RunOnce(const TVariant& variant)
{
    // The child's output goes to memory rather than the terminal: it costs
    // both variants the same and is shown only when a run fails.
    int output = memfd_create("startup-output", MFD_CLOEXEC);
    if (output < 0)
        throw SystemError("memfd_create");

    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child < 0)
        throw SystemError("fork");
    if (child == 0) {
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        // A pending alarm survives exec: a child that never gets to idle ends.
        alarm(TimeoutSeconds);
        execl(variant.Path, variant.Path, static_cast<char*>(nullptr));
        std::fprintf(stderr, "cannot run %s: %s\n", variant.Path, std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) < 0)
        throw SystemError("wait4");
    auto end = std::chrono::steady_clock::now();

    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        auto text = Tail(output);
        close(output);
        throw std::runtime_error(std::string(variant.Name) + " (" + variant.Path + ") "
            + HowItEnded(status) + (text.empty() ? "" : ". It wrote:\n" + text));
    }
    close(output);
    // ru_maxrss is in KiB on Linux.
    return { std::chrono::duration<double, std::milli>(end - start).count(),
        MillisecondsOf(usage.ru_utime) + MillisecondsOf(usage.ru_stime),
        static_cast<double>(usage.ru_maxrss) / 1024.0 };
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    auto middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <class Member> std::vector<double> Column(const TVariant& variant, Member member)
{
    std::vector<double> values;
    for (const auto& run : variant.Runs)
        values.push_back(run.*member);
    return values;
}

// Qt's own window system when there is an X display, else its offscreen one,
// which still lays out, paints and flushes every window.
std::string ChoosePlatform()
{
    const char* display = std::getenv("DISPLAY");
    std::string platform = display && *display ? "xcb" : "offscreen";
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    return platform == "xcb" ? platform + " (DISPLAY=" + display + ")"
                             : platform + " (DISPLAY is not set)";
}

std::string Fixed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

const char* Verdict(double ratio, double goal)
{
    return ratio <= goal ? "met" : "not met";
}

void Print(const TVariant& program, const TVariant& bare, const std::string& platform)
{
    std::printf("Start-up to first paint and quit, Qt platform %s\n", platform.c_str());
    std::printf("%d runs of each, alternating, after one untimed run of each; medians but for\n"
                "the range. CPU is user plus system time, which other load on the machine\n"
                "disturbs less than the wall-clock time that the goal is set on.\n\n",
        RunsEach);
    std::printf("%-18s %10s %16s %10s %14s\n", "", "ms", "range ms", "CPU ms", "peak RSS MiB");
    for (const auto* variant : { &program, &bare }) {
        auto times = Column(*variant, &TRun::Milliseconds);
        auto [fastest, slowest] = std::minmax_element(times.begin(), times.end());
        std::printf("%-18s %10.1f %7.1f - %6.1f %10.1f %14.1f\n", variant->Name, Median(times),
            *fastest, *slowest, Median(Column(*variant, &TRun::CpuMilliseconds)),
            Median(Column(*variant, &TRun::PeakMiB)));
    }
    auto ratio = [&](auto member) {
        return Median(Column(program, member)) / Median(Column(bare, member));
    };
    auto timeRatio = ratio(&TRun::Milliseconds);
    auto memoryRatio = ratio(&TRun::PeakMiB);
    std::printf("%-18s %10.2f %16s %10.2f %14.2f\n", "program / bare", timeRatio, "",
        ratio(&TRun::CpuMilliseconds), memoryRatio);
    std::printf("%-18s %10s %27s %14s\n", "goal", ("<= " + Fixed(TimeRatioGoal)).c_str(), "",
        ("<= " + Fixed(MemoryRatioGoal)).c_str());
    std::printf("%-18s %10s %27s %14s\n", "", Verdict(timeRatio, TimeRatioGoal), "",
        Verdict(memoryRatio, MemoryRatioGoal));
}

} // namespace

int main()
{
    TVariant program { "dbprogress-demo", PROGRAM_PATH, {} };
    TVariant bare { "bare Qt window", BARE_WINDOW_PATH, {} };
    try {
        auto platform = ChoosePlatform();
        RunOnce(program);
        RunOnce(bare);
        for (int i = 0; i < RunsEach; ++i) {
            program.Runs.push_back(RunOnce(program));
            bare.Runs.push_back(RunOnce(bare));
        }
        Print(program, bare, platform);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "startup_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
