/*
 * Moves RGBA pixels between memory and PNG files through libpng. Write uses its row-by-row
 * interface, whose errors jump back to a point set up beforehand; Read uses the simplified
 * png_image interface, which reports errors through return values and a message.
 */
#include "engine/render/PngFile.h"

#include "engine/core/Log.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace engine {
namespace {
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;
}  // namespace

bool PngFile::Write(const std::string& path, int width, int height,
                    const std::vector<uint8_t>& rgba) {
    // Widening before multiplying keeps the byte count of a large picture from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        Log::Error("render", "Cannot write '{}': {} bytes do not make a {}x{} RGBA picture.", path,
                   rgba.size(), width, height);
        return false;
    }
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        Log::Error("render", "Cannot write '{}': the file cannot be created.", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns 0 at first; a later libpng error in this function jumps back here with a
    // nonzero value, so the cleanup below serves failed encoding as well as failed creation. The
    // null tests come first because png_jmpbuf needs a valid `png`.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Log::Error("render", "Cannot write '{}': the PNG encoder failed.", path);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba.data() + size_t(y) * width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool PngFile::Read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    png_image image{};
    // libpng checks this field before it accepts the structure.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        Log::Error("render", "Cannot read '{}': {}.", path, image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // The size depends on the format, so that has to be set first; RGBA takes 4 bytes per pixel.
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        Log::Error("render", "Cannot read '{}': {}.", path, image.message);
        png_image_free(&image);
        return false;
    }
    // Set only on success, whereas `rgba` may already have been resized when decoding fails.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

}  // namespace engine
