#pragma once
// `lanesplit settings [--config-dir DIR]`: shows the settings file's place and the settings the
// game would play with (every field, defaults included), and names each error in the file
// without moving it. Change a setting by editing the file.

namespace app {

class App;

class SettingsCommand {
  public:
    static void Register(App& app);
};

}  // namespace app
