#pragma once
// `lanesplit bench render`: draws a whole run in a 1280x720 window with vsync off and prints what
// each phase of it costs: the main menu, the garage, the ride, a crash, the revive offer and the
// results panel (see RenderBenchTour). Every frame steps the game by 1/60 s whatever the machine's
// speed, so each phase shows the same moments on every machine. For each phase it prints one
// "phase figure value" line per figure for scripts: its measured frames, frames per second
// (median, 5th and 95th percentile), frame time (median and the slowest 5 %), triangles and draw
// calls per frame. --demo draws the demonstration scene instead, as the phase "demo".

#include <string>
#include <vector>

#include "app/App.h"

namespace app {

class GameWindow;

class RenderBench {
  public:
    struct Options {
        int frames = 300;  ///< measured frames of each phase (the crash lasts at most a second)
        int warmup = 60;   ///< frames of the menu, the garage and the ride drawn first, unmeasured
        int cars = 40;
        bool night = false;  ///< demonstration scene only
        bool demo = false;   ///< the demonstration scene instead of a run
        /// Seconds without drawing before each phase's measured frames, so that a frame counter
        /// outside the game that samples more often than that sees where each phase begins
        /// (the sample that holds the pause counts few frames).
        double pause = 0;
        std::string screenshots;  ///< a folder for a PNG of each phase (its middle frame)
    };
    struct Figures {
        int frames = 0;
        double fpsMedian = 0;
        double fpsP5 = 0;   ///< 95 % of frames were at least this fast
        double fpsP95 = 0;  ///< 5 % of frames were faster
        double frameMsMedian = 0;
        double frameMsP95 = 0;  ///< the slowest 5 % of frames took longer
        size_t triangles = 0;   ///< per frame, median
        size_t drawCalls = 0;   ///< per frame, 3D and interface passes, median
    };

    static bool ParseOptions(const std::vector<std::string>& args, Options& options,
                             std::string& error);
    /// The figures of a list of frame times in seconds (at least one).
    static Figures Summarise(std::vector<double> frameSeconds, std::vector<size_t> triangles,
                             std::vector<size_t> drawCalls);
    /// The lines printed for one phase.
    static std::string Format(std::string_view phase, const Figures& figures);
    static void Register(App& app);
    static int Run(App& app, const Options& options);
};

}  // namespace app
