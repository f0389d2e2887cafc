/*
 * Times how long the game takes from being spawned to drawing its first frame, with empty and with
 * filled caches. Run makes a temporary folder, calls TimeOneStart for cold and warm starts in
 * turn, and has Summarise reduce each list to median, least and most. TimeOneStart launches this
 * same program as a child with its output on a pipe and waits for the line that reports the first
 * frame. A failed start gives -1, which ends the benchmark without figures.
 */
#include "app/StartupBench.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <system_error>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// Every variable of this process, with the cache folder replaced.
std::vector<std::string> ChildEnvironment(const std::filesystem::path& cacheDir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("XDG_CACHE_HOME=", 0) != 0) env.emplace_back(*e);
    env.push_back("XDG_CACHE_HOME=" + cacheDir.string());
    return env;
}

// The pointers lead into the strings themselves, so `words` must outlive the result and stay
// unchanged. The null at the end is how posix_spawn finds the end of a list.
std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> out;
    for (std::string& w : words) out.push_back(w.data());
    out.push_back(nullptr);
    return out;
}

// Reads the child's standard output until the line that says its first frame is drawn.
bool WaitForFirstFrame(int fd) {
    std::string seen;
    char buffer[256];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        // Text is gathered across reads because a read may end anywhere, as in "first fra" and
        // then "me drawn". A child that quits closes its end of the pipe, and read then returns 0.
        seen.append(buffer, size_t(n));
        if (seen.find("first frame drawn") != std::string::npos) return true;
    }
}

}  // namespace

bool StartupBench::ParseOptions(const std::vector<std::string>& args, Options& o,
                                std::string& error) {
    return ParseRuns(args, o.runs, error);
}

bool StartupBench::ParseRuns(const std::vector<std::string>& args, int& runs, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--runs" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), runs);
            if (ec == std::errc() && end == v.data() + v.size() && runs >= 1) continue;
            error = "--runs needs a whole number of at least 1, not '" + v + "'";
            return false;
        }
        error = args[i] == "--runs" ? "--runs needs a value" : "unknown option '" + args[i] + "'";
        return false;
    }
    return true;
}

// Takes a copy, so sorting leaves the caller's list alone. The list must not be empty, which holds
// for Run because `--runs` is at least 1. The times 5, 1, 9, 3 sort to 1, 3, 5, 9 and give the
// median (3 + 5) / 2 = 4; an odd count takes the middle one.
StartupBench::Figures StartupBench::Summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    const double median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    return {.medianMs = median, .minMs = ms.front(), .maxMs = ms.back()};
}

double StartupBench::TimeOneStart(const std::filesystem::path& cacheDir,
                                  const std::filesystem::path& dataDir, std::string& error) {
    int out[2];
    if (pipe(out) != 0) {
        error = "no pipe for the game's output";
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions are carried out in the child, in the order added: its standard output becomes
    // the pipe, the read end is closed, and its standard error is thrown away.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"lanesplit",
                                     "--count-from",
                                     "splash",
                                     "--frames",
                                     "1",
                                     "--report-first-frame",
                                     "--data-dir",
                                     dataDir.string(),
                                     "--config-dir",
                                     dataDir.string()};
    std::vector<std::string> env = ChildEnvironment(cacheDir);
    std::vector<char*> argv = Pointers(args), envp = Pointers(env);
    pid_t child = 0;
    // Taken after the arguments and environment are built, so that work is not part of the time.
    const Clock::time_point spawned = Clock::now();
    const int failed =
        posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed before reading. While it is open, read
    // would not report the end of the output, and a child that quits early would leave the wait
    // hanging.
    close(out[1]);
    bool drawn = !failed && WaitForFirstFrame(out[0]);
    // Measured before waiting for the child to exit, so its shutdown is not counted.
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - spawned).count();
    // Closed before waitpid, so a child that still writes gets an error instead of blocking on a
    // full pipe while the parent waits for it.
    close(out[0]);
    int status = 0;
    if (!failed) waitpid(child, &status, 0);
    if (drawn) return ms;
    error = failed ? "the game could not be started"
                   : "the game quit before drawing a frame (is there a display? run under "
                     "xvfb-run)";
    return -1;
}

int StartupBench::Run(App& app, const Options& o) {
    std::error_code ec;
    // The process id keeps benchmarks running at the same time apart. Anything left under the same
    // name is removed first, as old caches would spoil the cold starts.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("lanesplit-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(root, ec);
    const std::filesystem::path warmCache = root / "warm-cache", data = root / "data";
    std::vector<double> cold, warm;
    std::string error;
    // the warm cache is filled by a start that is not counted
    bool ok = TimeOneStart(warmCache, data, error) >= 0;
    for (int i = 0; ok && i < o.runs; ++i) {
        // Every cold start gets a cache folder that did not exist before. Cold and warm starts
        // alternate so that a slow change in the machine's load falls on both kinds alike.
        const std::filesystem::path coldCache = root / ("cold-cache-" + std::to_string(i));
        const double c = TimeOneStart(coldCache, data, error);
        std::filesystem::remove_all(coldCache, ec);
        // After a failed cold start the warm one is skipped, which keeps the first message in
        // `error`. The -1 values still enter the lists, but Run returns before they are
        // summarised.
        const double w = c >= 0 ? TimeOneStart(warmCache, data, error) : -1;
        ok = c >= 0 && w >= 0;
        cold.push_back(c);
        warm.push_back(w);
    }
    // Comes before the check of `ok` so that the temporary folder is removed after a failure too.
    std::filesystem::remove_all(root, ec);
    if (!ok) {
        app.Err() << "lanesplit bench startup: " << error << "\n";
        return 1;
    }
    for (const auto& [name, times] : {std::pair{"cold", &cold}, std::pair{"warm", &warm}}) {
        const Figures f = Summarise(*times);
        app.Out() << "startup_" << name << "_ms_median " << f.medianMs << "\n"
                  << "startup_" << name << "_ms_min " << f.minMs << "\n"
                  << "startup_" << name << "_ms_max " << f.maxMs << "\n";
    }
    app.Out() << "runs " << o.runs << "\n";
    return 0;
}

void StartupBench::Register(App& app) {
    app.AddCommand({"bench startup", "[--runs N]",
                    "starts the game N times (9) with empty caches and N times with warm ones, "
                    "taking turns, and prints the median, least and most ms from the spawn to "
                    "the first drawn frame of each kind",
                    [](App& a, const std::vector<std::string>& args) {
                        Options options;
                        std::string error;
                        if (!ParseOptions(args, options, error)) {
                            a.Err() << "lanesplit bench startup: " << error << "\n";
                            return App::kUsageError;
                        }
                        return Run(a, options);
                    }});
}

}  // namespace app
