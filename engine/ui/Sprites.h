#pragma once
// The pictures images draw, by name: RGBA pixels registered by content code or loaded from PNG
// files. A few shapes are built in: "white" (a plain square), "circle", "ring", "rounded" (a
// rounded square) and "triangle" (pointing up). The painter uploads a picture the first time it
// is drawn and again when its version changes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SpritePicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  ///< width * height * 4 bytes, top row first
    int border = 0;             ///< pixels kept unstretched at each edge by sliced images
    /// Smaller copies for drawing it below its size. A picture that is shown no smaller than its
    /// pixels goes without: sampling it is then cheaper to compile for a software rasteriser.
    bool mipmaps = true;
    uint64_t version = 0;
};

class Sprites {
  public:
    /// Adds or replaces a picture. Returns false (with a log line) when the pixel count is wrong.
    static bool Register(std::string_view name, int width, int height, std::vector<uint8_t> rgba,
                         int border = 0, bool mipmaps = true);
    /// Loads a PNG file as the picture `name`; a missing or broken file logs a line naming the file
    /// and returns false.
    static bool LoadPng(std::string_view name, const std::string& path);
    /// The picture, or nullptr when no picture has that name (built-in shapes are made on first
    /// use).
    static const SpritePicture* Find(std::string_view name);
};

}  // namespace engine
