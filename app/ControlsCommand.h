#pragma once
// `lanesplit controls`: the riding controls as the player has them, and how to change them:
//
//   lanesplit controls                           the table: action, what it does, its controls
//   lanesplit controls bind ACTION CONTROL...    ACTION's controls become these (taken from any
//                                                other action that had one), kept in the settings
//   lanesplit controls reset [ACTION]            back to the defaults, of one action or all
//
// Each takes --config-dir DIR. Controls are written as in the settings file: W, Left, Space,
// pad:South, pad:LeftX-, pad:RightTrigger (see engine::InputBinding).

#include <iosfwd>

namespace app {

class App;
struct GameSettings;

class ControlsCommand {
  public:
    static void Register(App& app);
    /// The table of actions and their controls, one line each.
    static void PrintTable(std::ostream& out, const GameSettings& settings);
};

}  // namespace app
