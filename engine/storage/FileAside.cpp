/*
 * Builds an unused, UTC-stamped name beside a file and renames the file to it; a failed rename
 * comes back as an empty path with the reason in the caller's error code.
 */
#include "engine/storage/FileAside.h"

#include <ctime>
#include <string>

namespace engine {

std::filesystem::path FileAside::FreeName(const std::filesystem::path& file, std::string_view tag) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &utc);
    const std::string base = file.string() + "." + std::string(tag) + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    // Each try starts again from the base, so a taken name gives "-2", then "-3", not "-2-3".
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::filesystem::path FileAside::Move(const std::filesystem::path& file, std::string_view tag,
                                      std::error_code& error) {
    const std::filesystem::path aside = FreeName(file, tag);
    std::filesystem::rename(file, aside, error);
    return error ? std::filesystem::path() : aside;
}

}  // namespace engine
