#pragma once
// `lanesplit bench ridestart`: starts the game in its 1280x720 window (vsync off), goes through
// the privacy step and the menu as a player would, clicks the button that starts a run and times
// the wait until the run's first frame is on screen. Between those two moments only the loading
// bar's own animation should hold the player; its share is measured apart, by the same start on
// a fixed 1/60 s step, where no frame can last longer than the bar lets it. Figures are one
// "name value" per line for scripts: the median of the runs, and the longest frames of the wait.

#include <string>
#include <vector>

#include "app/App.h"

namespace app {

class RideStartBench {
  public:
    struct Options {
        int runs = 5;  ///< timed starts, each in a new window
    };
    /// One start, from the click to the run's first drawn frame.
    struct Wait {
        double totalMs = 0;
        int frames = 0;               ///< frames drawn in it, the run's first included
        std::vector<double> frameMs;  ///< each of them, in order
        double LongestMs() const;
        /// Time beyond `typicalMs` a frame, summed over the frames: what the bar did not cause.
        double StalledMs(double typicalMs) const;
    };

    static bool ParseOptions(const std::vector<std::string>& args, Options& options,
                             std::string& error);
    static void Register(App& app);
    static int Run(App& app, const Options& options);
};

}  // namespace app
