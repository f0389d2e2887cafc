/*
 * Prints the settings file's path and the settings read from it as JSON on Out, and the errors
 * found on Err. Register hands Show to App as the handler. Show reads through
 * SettingsFile::Inspect rather than Load, so a file with errors stays where it is.
 */
#include "app/SettingsCommand.h"

#include <ostream>

#include "app/App.h"
#include "app/SettingsFile.h"

namespace app {
namespace {

int Show(App& app, const std::vector<std::string>& args) {
    std::string dir;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--config-dir" && i + 1 < args.size()) {
            dir = args[++i];
            continue;
        }
        app.Err() << "settings: unexpected argument '" << args[i] << "'\n";
        return App::kUsageError;
    }
    SettingsFile file(dir);
    const GameSettings settings = file.Inspect();
    app.Out() << "# " << file.Path().string()
              << (file.Exists() ? "" : " (not there yet: these are the defaults)") << "\n"
              << SettingsFile::ToJson(settings);
    for (const std::string& e : file.Errors()) app.Err() << "settings: " << e << "\n";
    // Errors in the file give exit status 1 although the settings were printed; a missing file
    // counts as no error and gives 0.
    return file.Errors().empty() ? 0 : 1;
}

}  // namespace

void SettingsCommand::Register(App& app) {
    app.AddCommand({"settings", "[--config-dir DIR]",
                    "shows where the settings file is and the settings the game plays with "
                    "(window, fullscreen, vsync, frame-rate cap, resolution scale, volumes), "
                    "naming any error in the file; edit the file to change them",
                    Show});
}

}  // namespace app
