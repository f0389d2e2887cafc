#pragma once
// Takes the windowed game through a whole run for `bench render`, the way a player goes: the
// main menu, the garage, the ride (the autopilot at the keys), a crash (the autopilot rides into
// the car ahead, or off the road's edge, at full throttle), the revive offer that follows and,
// once it is declined, the results panel. Each phase is reached with unmeasured frames; the bench
// then measures the frames that show it.

#include <cstddef>
#include <string>
#include <string_view>

#include "game/autopilot/Autopilot.h"

namespace app {

class GameWindow;

class RenderBenchTour {
  public:
    enum class Phase { Menu, Garage, Ride, Crash, Offer, Results };
    static constexpr Phase phases[] = {Phase::Menu,  Phase::Garage, Phase::Ride,
                                       Phase::Crash, Phase::Offer,  Phase::Results};
    /// Frames the crash phase lasts: the first second after the crash (the bench steps 1/60 s).
    static constexpr int crashFrames = 60;
    /// Frames a phase may take to show before the tour gives up: a minute of game time.
    static constexpr int mostFramesToReach = 3600;

    static std::string_view Name(Phase phase);

    /// The game must have started (its preference store open).
    explicit RenderBenchTour(GameWindow& game);

    /// Makes the save one whose menu start leads to an endless run: a player past the first
    /// police pursuits, with endless chosen.
    void PrepareSave();
    /// Steps unmeasured frames, doing what a player does on the way, until `phase` shows. False,
    /// with `error` naming the phase, when it does not within mostFramesToReach or the window
    /// closed.
    bool Reach(Phase phase, std::string& error);
    /// The player's part before a measured frame of `phase`: the autopilot's keys while riding,
    /// hands off otherwise.
    void Play(Phase phase);
    /// Whether `phase` still shows after `measured` of its frames: the crash lasts crashFrames,
    /// the offer until it closes; the other phases stay until the tour moves on.
    bool Showing(Phase phase, int measured) const;
    /// The most frames `phase` can show for, when it ends by itself.
    static int MostFrames(Phase phase, int frames);

  private:
    bool Shows(Phase phase) const;
    void StepTowards(Phase phase);
    /// The autopilot's keys for the bike, none while there is no bike.
    game::AutopilotKeys Ride();
    bool ClickIfReady(std::string_view button);
    /// The object is active in the world.
    bool IsOn(std::string_view object) const;
    /// The button is on and takes clicks.
    bool IsReady(std::string_view button) const;

    GameWindow& game;
    game::Autopilot autopilot;
    game::AutopilotKeys held;  // the keys the tour holds down
    size_t pressed = 0;        // buttons pressed on the way to the phase being reached
};

}  // namespace app
