/*
 * Builds linked GL programs from pairs of shader sources, trying a stored driver binary first and
 * compiling when that yields nothing. Build hashes the sources and the driver's strings into a key
 * that names a file; Read checks the file's bytes and Load hands them to the driver. After a miss
 * or a refusal CompileAndLink runs, and Store writes the new binary for the next start. One
 * process-wide state holds the directory, the counts and whether the compiler was used since it
 * was last released. It has no lock, so calls belong on the thread that has the GL context.
 */
#include "engine/backends/sdl_gl/GlProgramCache.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/backends/sdl_gl/GlShader.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A file: magic, layout version, key, binary format, binary length, binary, checksum of it.
constexpr char kMagic[4] = {'L', 'S', 'P', 'B'};
// Raise this whenever the fields or their order change; Read refuses a file with another value,
// and Build then compiles and overwrites it.
constexpr uint32_t kLayout = 1;
// 24 bytes. The 8-byte checksum comes after the binary and is not counted here, so a binary of
// 1000 bytes makes a file of 1032.
constexpr size_t kHeaderSize = 4 + 4 + 8 + 4 + 4;
constexpr size_t kLargestBinary =
    64u << 20;  // no program of ours comes near; a bigger length is damage

struct State {
    // Unset and empty differ: an empty path is a set value that turns the cache off.
    std::optional<std::filesystem::path> directory;  // unset: the default one
    GlProgramCache::Counts counts;
    bool compilerHeld = false;  // a program was compiled since the driver last let its compiler go
};

State& TheState() {
    static State state;
    return state;
}

// 64-bit FNV-1a; the product wraps modulo 2^64. Passing an earlier result as `hash` carries on
// from it, so pieces hashed in turn give the same value as the pieces joined.
uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = 14695981039346656037ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

uint64_t HashText(std::string_view text, uint64_t hash) {
    hash = Fnv1a(text.data(), text.size(), hash);
    return Fnv1a("", 1, hash);  // a separator, so "ab"+"c" differs from "a"+"bc"
}

// glGetString returns null when it fails, and a string_view must not be built from a null pointer.
std::string_view GlText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

bool DriverOffersBinaries() {
    // Stays 0 if the query fails, which switches caching off for that build.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

template <typename T>
void Put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
// Copies instead of casting because `at` may be unaligned for T: the checksum sits at 24 + length.
// There is no bounds check here; Read compares sizes before it takes anything.
template <typename T>
T Take(const std::string& in, size_t& at) {
    T value;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

struct Binary {
    GLenum format = 0;
    std::string bytes;
};

// The binary in `file` for `key`; nullopt when there is no file, or it is damaged or another's.
std::optional<Binary> Read(const std::filesystem::path& file, uint64_t key, bool& damaged) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string all{std::istreambuf_iterator<char>(in), {}};
    // From here on the file exists, so any early return reports damage; the flag is cleared once
    // all checks pass. A missing file returned above with the flag untouched and counts as a plain
    // miss.
    damaged = true;
    if (all.size() < kHeaderSize + 8 || std::memcmp(all.data(), kMagic, 4) != 0)
        return std::nullopt;
    size_t at = 4;
    const auto layout = Take<uint32_t>(all, at);
    const auto storedKey = Take<uint64_t>(all, at);
    Binary b{.format = GLenum(Take<uint32_t>(all, at)), .bytes = {}};
    const auto length = Take<uint32_t>(all, at);
    // The exact size check keeps the substr and the last Take inside the buffer, and also refuses
    // trailing bytes. The stored key catches a file copied under another key's name.
    if (layout != kLayout || storedKey != key || length > kLargestBinary ||
        all.size() != kHeaderSize + length + 8)
        return std::nullopt;
    b.bytes = all.substr(at, length);
    at += length;
    if (Take<uint64_t>(all, at) != Fnv1a(b.bytes.data(), b.bytes.size())) return std::nullopt;
    damaged = false;
    return b;
}

// Written beside and renamed into place, so a reader never sees half a file.
void Write(const std::filesystem::path& file, uint64_t key, const Binary& b) {
    std::error_code ec;
    // The error is not looked at: if the folder is missing, opening the stream below fails and
    // that is reported.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string out(kMagic, 4);
    Put(out, kLayout);
    Put(out, key);
    Put(out, uint32_t(b.format));
    Put(out, uint32_t(b.bytes.size()));
    out += b.bytes;
    Put(out, Fnv1a(b.bytes.data(), b.bytes.size()));
    // The process id keeps two processes that store the same program from writing into one part
    // file.
    const std::filesystem::path part = file.string() + ".part" + std::to_string(getpid());
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        // Also fails when the stream did not open, so one test covers both cases. Returning here
        // leaves any earlier file in place.
        if (!f.write(out.data(), std::streamsize(out.size()))) {
            Log::Info("render",
                      "The shader cache cannot be written in {}; programs are compiled "
                      "at every start.",
                      file.parent_path().string());
            f.close();
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

GLuint Load(const Binary& b) {
    const GLuint program = glCreateProgram();
    glProgramBinary(program, b.format, b.bytes.data(), GLsizei(b.bytes.size()));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    glDeleteProgram(program);
    return 0;
}

void Store(GLuint program, const std::filesystem::path& file, uint64_t key) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || size_t(length) > kLargestBinary) return;
    Binary b;
    b.bytes.resize(size_t(length));
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &b.format, b.bytes.data());
    if (written <= 0) return;
    // The driver may write less than it announced; length and checksum must cover just the bytes
    // it wrote.
    b.bytes.resize(size_t(written));
    Write(file, key, b);
}

GLuint CompileAndLink(const std::string& vertexSource, const std::string& fragmentSource,
                      std::string_view category, std::string_view name) {
    const GLuint vs = GlShader::Compile(GL_VERTEX_SHADER, vertexSource.c_str(), category, name);
    const GLuint fs = GlShader::Compile(GL_FRAGMENT_SHADER, fragmentSource.c_str(), category, name);
    const GLuint program = GlShader::Link(vs, fs, category, name);
    // the program keeps what it needs of its stages; GL ignores the 0 of a failed compile
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

}  // namespace

std::filesystem::path GlProgramCache::DefaultDirectory() {
    // A relative path is passed over, as is an unset variable, and HOME is tried next.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/') return std::filesystem::path(cache) / "lanesplit" / "programs";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::filesystem::path(home) / ".cache/lanesplit/programs";
    return {};
}

void GlProgramCache::SetDirectory(std::filesystem::path directory) {
    TheState().directory = std::move(directory);
}

bool GlProgramCache::ReleaseCompiler() {
    State& s = TheState();
    if (!s.compilerHeld) return false;
    glReleaseShaderCompiler();
    s.compilerHeld = false;
    return true;
}

const GlProgramCache::Counts& GlProgramCache::GetCounts() {
    return TheState().counts;
}

uint64_t GlProgramCache::Key(const std::string& vertexSource, const std::string& fragmentSource) {
    uint64_t hash = 14695981039346656037ull;
    for (GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION})
        hash = HashText(GlText(what), hash);
    hash = HashText(vertexSource, hash);
    return HashText(fragmentSource, hash);
}

std::filesystem::path GlProgramCache::FileFor(uint64_t key) {
    State& s = TheState();
    const std::filesystem::path directory = s.directory ? *s.directory : DefaultDirectory();
    if (directory.empty()) return {};
    char name[32];
    // 16 hex digits, zero padded, then the extension: key 0xab gives 00000000000000ab.bin. That is
    // 20 characters and the terminator, within the 32.
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
    return directory / name;
}

GLuint GlProgramCache::Build(const std::string& vertexSource, const std::string& fragmentSource,
                             std::string_view category, std::string_view name) {
    State& s = TheState();
    const bool cached = DriverOffersBinaries();
    const uint64_t key = cached ? Key(vertexSource, fragmentSource) : 0;
    // An empty path, from a driver without binary formats or a cache turned off, skips both the
    // lookup and the store below.
    const std::filesystem::path file = cached ? FileFor(key) : std::filesystem::path();
    if (!file.empty()) {
        bool damaged = false;
        if (std::optional<Binary> b = Read(file, key, damaged)) {
            if (const GLuint program = Load(*b)) {
                ++s.counts.loaded;
                return program;
            }
            // Read cleared the flag because the bytes were intact, so a refusal by the driver has
            // to set it again.
            damaged = true;
        }
        if (damaged) {
            ++s.counts.refused;
            Log::Info(category,
                      "The cached shader program '{}' in {} is damaged or refused by "
                      "the driver; it is compiled again.",
                      name, file.string());
        }
    }
    const GLuint program = CompileAndLink(vertexSource, fragmentSource, category, name);
    ++s.counts.compiled;
    s.compilerHeld = true;
    if (program && !file.empty()) Store(program, file, key);
    return program;
}

}  // namespace engine
