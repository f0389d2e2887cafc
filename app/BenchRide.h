#pragma once
// The endless run `bench sim` rides: headless with drawing left out, a chosen number of traffic
// cars, the autopilot on the controls and diamonds enough for every revive offer. It steps one
// frame at a time so the bench times only the frames it wants.

#include <cstdint>
#include <functional>

#include "app/Scenario.h"
#include "app/ScenarioControls.h"
#include "engine/core/Ref.h"
#include "engine/testing/Harness.h"

namespace game {
class BikeController;
}

namespace app {

class BenchRide {
  public:
    /// Sees the run after each frame stepped, with the count of frames stepped so far.
    using FrameHook = std::function<void(engine::Harness&, int stepped)>;
    /// Frames a downed bike may take to ride again: an offer taken at once and the revive's
    /// 2.5 s wait take far fewer.
    static constexpr int mostFramesDown = 1200;

    /// Loads the gameplay scene of an endless run with `cars` traffic cars.
    BenchRide(int cars, uint64_t seed, FrameHook afterFrame = {});
    BenchRide(const BenchRide&) = delete;
    BenchRide& operator=(const BenchRide&) = delete;

    /// The autopilot's keys, then the world's frame: what the bench times.
    void Step();
    /// Call after each Step, timed or not.
    void Stepped();
    /// The bike rides: not down, not stopped for an offer or a revive, the run going on.
    bool Riding();
    /// Takes the revive offer of a downed bike whenever it is open and steps until the bike
    /// rides again, adding the offers taken to `revives` and the frames stepped to `frames`;
    /// false when it still does not ride after mostFramesDown frames.
    bool BringBack(int& revives, int& frames);

  private:
    static engine::Harness::Settings Settings(uint64_t seed);

    engine::Harness harness;
    Scenario scenario;
    ScenarioControls controls{harness, scenario};
    FrameHook afterFrame;
    engine::Ref<game::BikeController> bike;
    float step = 0;
    int stepped = 0;
};

}  // namespace app
