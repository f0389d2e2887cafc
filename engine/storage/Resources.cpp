/*
 * Turns an asset name into a path under the current resource folder and parses the file found
 * there into a DataDocument. Directory() picks the folder on each call, so a changed override or
 * environment variable counts from the next lookup, while the folder beside the executable is
 * found once and cached. Load and Exists check the name before they touch the file.
 */
#include "engine/storage/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Statics.h"

namespace engine {
namespace {

std::filesystem::path& Override() {
    static std::filesystem::path dir;
    static const bool registered = [] {
        Statics::OnReset([] { Override().clear(); });
        return true;
    }();
    (void)registered;
    return dir;
}

// Names are relative paths inside the folder; anything that could leave it is refused.
bool IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // Whole path parts are compared, not substrings: "a/../b" is refused, "a..b" passes.
    for (const auto& part : std::filesystem::path(name))
        if (part == ".." || part == ".") return false;
    return true;
}

std::string WithExtension(std::string_view name) {
    std::string file(name);
    // The size test must come first: for a shorter name size() - 5 would wrap round and compare
    // would throw. The match is case-sensitive, so "bikes.JSON" becomes "bikes.JSON.json".
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
    return file;
}

// The running program's installed folder, looked up once: it cannot move while the process runs.
const std::filesystem::path& InstalledBesideSelf() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        // An unreadable link gives an empty path, which Directory() takes as "not installed" and
        // moves on.
        return ec ? std::filesystem::path() : Resources::InstalledDirectory(self);
    }();
    return dir;
}

}  // namespace

std::filesystem::path Resources::Directory() {
    if (!Override().empty()) return Override();
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("LANESPLIT_RESOURCES"); env && *env) return env;
    if (!InstalledBesideSelf().empty()) return InstalledBesideSelf();
    return LANESPLIT_RESOURCE_DIR;
}

std::filesystem::path Resources::InstalledDirectory(const std::filesystem::path& executable) {
    std::error_code ec;
    const std::filesystem::path dir =
        (executable.parent_path() / LANESPLIT_INSTALLED_RESOURCES).lexically_normal();
    return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path();
}

void Resources::SetDirectory(const std::filesystem::path& directory) {
    Override() = directory;
}

bool Resources::Exists(std::string_view name) {
    std::error_code ec;
    return IsValidName(name) &&
           std::filesystem::is_regular_file(Directory() / WithExtension(name), ec);
}

std::string Resources::ShownName(std::string_view name) {
    const std::filesystem::path dir = Directory();
    // A path with a trailing slash has an empty filename, so the parent's is taken: "/x/resources"
    // and "/x/resources/" both show as "resources/bikes.json".
    return (dir.filename().empty() ? dir.parent_path().filename() : dir.filename()).string() + "/" +
           WithExtension(name);
}

DataDocument Resources::Load(std::string_view name) {
    const std::filesystem::path dir = Directory();
    const std::string shown = ShownName(name);
    if (!IsValidName(name))
        return DataDocument::Failed(
            shown, "not a resource name (a relative path inside " + dir.string() + " is expected)");
    const std::filesystem::path file = dir / WithExtension(name);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return DataDocument::Failed(shown, "cannot be read (looked for " + file.string() + ")");
    std::stringstream text;
    text << in.rdbuf();
    return DataDocument::Parse(shown, text.str());
}

}  // namespace engine
