#pragma once
// Data assets by name: `Resources::Load("bikes")` reads and parses resources/bikes.json.
//
// The folder is the build's LANESPLIT_RESOURCE_DIR unless overridden, first by SetDirectory
// (tests, the app's command line) and then by the LANESPLIT_RESOURCES environment variable (an
// installed game).

#include <filesystem>
#include <string_view>

#include "engine/storage/DataDocument.h"

namespace engine {

class Resources {
public:
    /// Loads the asset `name` (".json" may be left out; subfolders with '/'). Never throws: a
    /// missing file, a bad name or malformed JSON is an error in the returned document.
    static DataDocument Load(std::string_view name);
    static bool Exists(std::string_view name);

    /// The folder assets are read from.
    static std::filesystem::path Directory();
    /// Reads assets from `directory` from now on; an empty path restores the default.
    /// Statics::ResetAll restores it too.
    static void SetDirectory(const std::filesystem::path& directory);
};

}  // namespace engine
