#pragma once
// `lanesplit bench startup`: starts the game in its window again and again, each time as a new
// process, and prints how long each took from the spawn to its first drawn frame, one "name
// value" figure per line for scripts. A cold start has empty caches (ours and the GL driver's);
// a warm start finds what an earlier start of the same cache folder left there. The two kinds
// take turns, so a busy machine slows both alike.

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"

namespace app {

class StartupBench {
  public:
    struct Options {
        int runs = 9;  ///< starts of each kind
    };
    struct Figures {
        double medianMs = 0;
        double minMs = 0;
        double maxMs = 0;
    };

    static bool ParseOptions(const std::vector<std::string>& args, Options& options,
                             std::string& error);
    /// Reads `--runs N` (N at least 1), the only option of the start benchmarks.
    static bool ParseRuns(const std::vector<std::string>& args, int& runs, std::string& error);
    /// The figures of a list of start-up times in ms (at least one).
    static Figures Summarise(std::vector<double> ms);
    static void Register(App& app);
    static int Run(App& app, const Options& options);

  private:
    /// Starts the game with `cacheDir` as its cache folder; the ms to its first drawn frame, or
    /// a negative value (with `error` set) when it did not draw one.
    static double TimeOneStart(const std::filesystem::path& cacheDir,
                               const std::filesystem::path& dataDir, std::string& error);
};

}  // namespace app
