#pragma once
// Data assets by name: `Resources::Load("bikes")` reads and parses resources/bikes.json.
//
// The folder, first found of: the one given to SetDirectory (tests, the app's command line); the
// LANESPLIT_RESOURCES environment variable; the installed game's own folder beside its executable
// (`bin/lanesplit` reads `share/lanesplit`, wherever the prefix is); the source tree's
// resources/, which the build tree reads so that edits need no copy.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/DataDocument.h"

namespace engine {

class Resources {
  public:
    /// Loads the asset `name` (".json" may be left out; subfolders with '/'). Never throws: a
    /// missing file, a bad name or malformed JSON is an error in the returned document.
    static DataDocument Load(std::string_view name);
    static bool Exists(std::string_view name);
    /// How messages name the asset: the folder's own name and the file, "resources/bikes.json".
    static std::string ShownName(std::string_view name);

    /// The folder assets are read from.
    static std::filesystem::path Directory();
    /// The installed resource folder of the program at `executable` (its folder's
    /// LANESPLIT_INSTALLED_RESOURCES, "../share/lanesplit" by default); empty when there is none.
    static std::filesystem::path InstalledDirectory(const std::filesystem::path& executable);
    /// Reads assets from `directory` from now on; an empty path restores the default.
    /// Statics::ResetAll restores it too.
    static void SetDirectory(const std::filesystem::path& directory);
};

}  // namespace engine
