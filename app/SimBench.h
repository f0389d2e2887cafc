#pragma once
// `lanesplit bench sim --cars N --frames F`: the cost of a riding gameplay frame without drawing.
// Rides the endless run headless with N traffic cars in the pool and the autopilot on the
// controls, lets it settle, then times F riding frames one by one and counts the heap
// allocations they make. A crash is revived at once with a diamond, as a player would from the
// offer, and the frames until the bike rides again are stepped but not timed, so every figure is
// of riding. One "name value" figure per line, for scripts.

#include <cstdint>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/BenchRide.h"

namespace app {

class SimBench {
  public:
    struct Options {
        int cars = 40;
        int frames = 3000;  ///< measured frames
        int warmup = 600;   ///< frames ridden first and not measured (the race starts after 4 s)
        uint64_t seed = 1;
    };

    /// What one ride measured.
    struct Measured {
        std::vector<double> micros;  ///< µs of each measured frame; the bike rode in every one
        uint64_t allocations = 0;    ///< heap allocations of the measured frames
        int allocatingFrames = 0;
        int revives = 0;         ///< revive offers taken
        int framesNotTimed = 0;  ///< frames after the warmup that the bike spent down
        bool stuck = false;      ///< a downed bike did not ride again; the ride stopped there
    };

    using FrameHook = BenchRide::FrameHook;

    static bool ParseOptions(const std::vector<std::string>& args, Options& options,
                             std::string& error);
    /// Rides `warmup` frames, then until `frames` riding frames are measured. The frame in which
    /// the bike goes down is not counted; the ones until it rides again are stepped untimed.
    static Measured Ride(const Options& options, const FrameHook& afterFrame = {});
    static void Register(App& app);
};

}  // namespace app
