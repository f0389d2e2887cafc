/*
 * Adds the `paths` command, which asks the resource, preference and settings classes for their
 * places and prints one `name: path` line for each.
 */
#include "app/PathsCommand.h"

#include <ostream>

#include "app/App.h"
#include "app/SettingsFile.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/Resources.h"

namespace app {

void PathsCommand::Register(App& app) {
    app.AddCommand(
        {"paths", "",
         "prints where the game reads its resources and keeps its save data and settings",
         [](App& a, const std::vector<std::string>& args) {
             // The command takes no arguments; the first one given is named in the error and no
             // path is printed.
             if (!args.empty()) {
                 a.Err() << "paths: unexpected argument '" << args[0] << "'\n";
                 return App::kUsageError;
             }
             a.Out() << "resources: " << engine::Resources::Directory().string() << "\n"
                     << "data: " << engine::PrefStore::DefaultDataDir().string() << "\n"
                     << "settings: " << SettingsFile().Path().string() << "\n";
             return 0;
         }});
}

}  // namespace app
