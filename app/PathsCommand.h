#pragma once
// `lanesplit paths`: where this copy of the game reads its data assets and keeps the player's
// save data and settings, one `name: path` line each, so a player (or a packaging test) can see
// which install runs.

namespace app {

class App;

class PathsCommand {
  public:
    static void Register(App& app);
};

}  // namespace app
