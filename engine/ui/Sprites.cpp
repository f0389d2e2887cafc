/*
 * Keeps named RGBA pictures in one shared map and hands out pointers to them. Pictures enter
 * through Register, where LoadPng also ends, or are drawn by MakeBuiltIn when Find first misses a
 * shape's name. Both ways stamp a fresh version, which is how a user of the picture notices new
 * pixels.
 */
#include "engine/ui/Sprites.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The transparent std::less<> lets Find search by string_view without building a string.
std::map<std::string, SpritePicture, std::less<>>& Registry() {
    static std::map<std::string, SpritePicture, std::less<>> registry;
    return registry;
}

// One counter serves all pictures and starts at 1, so a replaced picture never gets back a version
// it had before.
uint64_t NextVersion() {
    static uint64_t version = 0;
    return ++version;
}

// Built-in shapes: white with a coverage alpha, anti-aliased over one pixel at 64x64.
constexpr int shapeSize = 64;

template <typename Coverage>
SpritePicture MakeShape(Coverage coverage) {
    SpritePicture p;
    p.width = p.height = shapeSize;
    p.rgba.resize(shapeSize * shapeSize * 4);
    for (int y = 0; y < shapeSize; ++y)
        for (int x = 0; x < shapeSize; ++x) {
            // centre of the pixel in -1..1, y up
            const float u = (x + 0.5f) / shapeSize * 2.0f - 1.0f;
            const float v = 1.0f - (y + 0.5f) / shapeSize * 2.0f;
            // Shapes return raw coverage, which runs far outside 0..1 away from their outline.
            const float a = std::clamp(coverage(u, v), 0.0f, 1.0f);
            uint8_t* px = &p.rgba[(y * shapeSize + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    return p;
}

// Signed distance (in -1..1 units, negative inside) to coverage, one pixel of soft edge.
float Edge(float distance) {
    // A pixel is 2/64 units wide, so coverage falls from 1 at distance -1/64 through 0.5 on the
    // outline to 0 at +1/64.
    return 0.5f - distance * shapeSize * 0.5f;
}

bool MakeBuiltIn(std::string_view name, SpritePicture& out) {
    if (name == "white") {
        out = MakeShape([](float, float) { return 1.0f; });
    } else if (name == "circle") {
        out = MakeShape([](float u, float v) {
            // Drawn in by half a pixel, so coverage reaches 0 at radius 1 and the soft edge is not
            // cut off by the picture's sides.
            return Edge(std::sqrt(u * u + v * v) - 1.0f + 1.0f / shapeSize);
        });
    } else if (name == "ring") {
        out = MakeShape([](float u, float v) {
            const float r = std::sqrt(u * u + v * v);
            // A band reaching 0.14 to either side of radius 0.82, so from 0.68 to 0.96.
            return Edge(std::abs(r - 0.82f) - 0.14f);
        });
    } else if (name == "rounded") {
        constexpr float radius = 0.35f;
        out = MakeShape([](float u, float v) {
            // How far the point lies past an inner square of half-width 0.65. Along a straight
            // side one of the two is 0, so the outline curves at the corners alone.
            const float qx = std::max(std::abs(u) - (1.0f - radius), 0.0f);
            const float qy = std::max(std::abs(v) - (1.0f - radius), 0.0f);
            return Edge(std::sqrt(qx * qx + qy * qy) - radius + 1.0f / shapeSize);
        });
        // 0.35 * 64 * 0.5 = 11.2, rounded up to 12 pixels.
        out.border = static_cast<int>(std::ceil(radius * shapeSize * 0.5f));  // the corner's reach
    } else if (name == "triangle") {
        // The slanted sides follow 2|u| + v = 0.95. Dividing by sqrt(5), the length of the
        // gradient (2, 1), makes that a true distance, so they come out as soft as the base.
        out = MakeShape([](float u, float v) {
            // apex at the top centre, base along the bottom
            const float d =
                std::max({-v - 0.95f, (2.0f * std::abs(u) + v - 0.95f) / std::sqrt(5.0f)});
            return Edge(d);
        });
    } else {
        return false;
    }
    out.version = NextVersion();
    return true;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool Sprites::Register(std::string_view name, int width, int height, std::vector<uint8_t> rgba,
                       int border, bool mipmaps) {
    // Widening to size_t before multiplying keeps large dimensions from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("ui",
                   "Sprite '{}' was registered with {} bytes for {}x{} pixels; it needs width * "
                   "height * 4.",
                   name, rgba.size(), width, height);
        return false;
    }
    // An existing entry is overwritten in place, so pointers from an earlier Find stay valid and
    // see the new pixels.
    SpritePicture& p = Registry()[std::string(name)];
    p.width = width;
    p.height = height;
    p.rgba = std::move(rgba);
    // Opposite borders must not overlap: a 64x20 picture gets at most 10.
    p.border = std::clamp(border, 0, std::min(width, height) / 2);
    p.mipmaps = mipmaps;
    p.version = NextVersion();
    return true;
}

bool Sprites::LoadPng(std::string_view name, const std::string& path) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        Log::Error("ui", "Sprite '{}' could not be loaded: the file {} cannot be opened.", name,
                   path);
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file.get())) {
        Log::Error("ui", "Sprite '{}' could not be loaded: {} is not a readable PNG file ({}).",
                   name, path, image.message);
        return false;
    }
    // Makes libpng convert other colour types to RGBA. It has to be set before PNG_IMAGE_SIZE,
    // which depends on the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        Log::Error("ui", "Sprite '{}' could not be loaded: {} is damaged ({}).", name, path,
                   image.message);
        png_image_free(&image);
        return false;
    }
    return Register(name, static_cast<int>(image.width), static_cast<int>(image.height),
                    std::move(pixels));
}

const SpritePicture* Sprites::Find(std::string_view name) {
    auto& registry = Registry();
    // Registered pictures are looked up first, so content can replace a built-in shape by taking
    // its name.
    if (auto it = registry.find(name); it != registry.end()) return &it->second;
    SpritePicture built;
    if (!MakeBuiltIn(name, built)) return nullptr;
    return &registry.emplace(std::string(name), std::move(built)).first->second;
}

}  // namespace engine
