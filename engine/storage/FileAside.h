#pragma once
// Moving a file the game cannot use out of its way without losing it: a damaged store or a
// settings file with errors keeps its bytes beside the original, under a name that carries the
// time of the move, so the player's data can still be recovered by hand.

#include <filesystem>
#include <string_view>
#include <system_error>

namespace engine {

class FileAside {
  public:
    /// A name beside `file` that no file has yet: FILE.TAG-YYYYmmdd-HHMMSS (UTC), with -2, -3 …
    /// appended while that one is taken.
    static std::filesystem::path FreeName(const std::filesystem::path& file, std::string_view tag);
    /// Renames `file` to FreeName(file, tag) and returns the new name; on failure returns an
    /// empty path and leaves the reason in `error`.
    static std::filesystem::path Move(const std::filesystem::path& file, std::string_view tag,
                                      std::error_code& error);
};

}  // namespace engine
