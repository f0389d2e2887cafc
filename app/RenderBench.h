#pragma once
// `lanesplit bench render`: draws frames in a 1280x720 window with vsync off and prints what they
// cost, one "name value" figure per line for scripts: frames per second (median and 5th
// percentile), frame time (median and the slowest 5 %), triangles and draw calls per frame.
// By default the game starts as usual and, once the gameplay scene runs, the autopilot rides it
// through the traffic with the player's keys; --demo draws the demonstration scene instead.

#include "app/App.h"

#include <string>
#include <vector>

namespace app {

class RenderBench {
public:
    struct Options {
        int frames = 600;  ///< measured frames
        int warmup = 60;   ///< frames drawn first (in the ride) and not measured
        int cars = 40;
        bool night = false;   ///< demonstration scene only
        bool demo = false;    ///< the demonstration scene instead of the gameplay scene
        std::string screenshot;  ///< PNG of the last measured frame, when set
    };
    struct Figures {
        double fpsMedian = 0;
        double fpsP5 = 0;          ///< 95 % of frames were at least this fast
        double frameMsMedian = 0;
        double frameMsP95 = 0;     ///< the slowest 5 % of frames took longer
        size_t triangles = 0;      ///< per frame, median
        size_t drawCalls = 0;      ///< per frame, 3D and interface passes, median
    };

    static bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
    /// The figures of a list of frame times in seconds (at least one).
    static Figures Summarise(std::vector<double> frameSeconds, std::vector<size_t> triangles,
                             std::vector<size_t> drawCalls);
    static void Register(App& app);
    static int Run(App& app, const Options& options);
};

}  // namespace app
