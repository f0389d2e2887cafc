#pragma once
// `lanesplit bench sim --cars N --frames F`: the cost of a gameplay frame without drawing. Rides
// the endless run headless with N traffic cars in the pool and the autopilot on the controls,
// lets it settle, then times F frames one by one and counts the heap allocations they make. One
// "name value" figure per line, for scripts.

#include <string>
#include <vector>

#include "app/App.h"

namespace app {

class SimBench {
  public:
    struct Options {
        int cars = 40;
        int frames = 3000;  ///< measured frames
        int warmup = 600;   ///< frames ridden first and not measured (the race starts after 4 s)
        uint64_t seed = 1;
    };

    static bool ParseOptions(const std::vector<std::string>& args, Options& options,
                             std::string& error);
    static void Register(App& app);
};

}  // namespace app
