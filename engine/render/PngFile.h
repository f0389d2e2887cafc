#pragma once
// Reads and writes 8-bit RGBA PNG files (screenshots, and the checks that look at them).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngFile {
public:
    /// Writes `rgba` (width x height x 4 bytes, top row first). False, with a log line naming the
    /// file and the reason, when it cannot.
    static bool Write(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba);
    /// Reads any PNG as RGBA, top row first. False, with a log line, when it cannot.
    static bool Read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
};

}  // namespace engine
