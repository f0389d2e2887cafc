#pragma once
// Linked shader programs kept on disk as the driver's own binaries, so that a later start loads
// them instead of compiling and linking again. A binary is found by a hash of both stages'
// source text and of the driver's identity (vendor, renderer, version), so a changed shader or
// driver never meets an old binary. A file that is damaged, or a binary the driver refuses, is
// compiled afresh and written over; nothing the cache holds can stop a program from building.
//
// Files live in $XDG_CACHE_HOME/lanesplit/programs (~/.cache/... when the variable is unset).

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class GlProgramCache {
  public:
    /// What the builds of this process did, for tests and the log.
    struct Counts {
        int loaded = 0;    ///< taken from the cache
        int compiled = 0;  ///< compiled and linked (then stored when the driver offers binaries)
        int refused = 0;   ///< a cached file was damaged or the driver refused its binary
    };

    /// The folder the programs are kept in; empty when there is no home to put it in.
    static std::filesystem::path DefaultDirectory();
    /// Keeps programs in `directory` from now on (created when missing); empty turns the cache
    /// off. The default directory is used until this is called.
    static void SetDirectory(std::filesystem::path directory);

    /// A program linked from the two stages' sources, from the cache when it holds one for
    /// them and this driver; 0 when a stage does not compile or the program does not link (the
    /// log names `name` under `category` and says why). Call with a current GL context.
    static GLuint Build(const std::string& vertexSource, const std::string& fragmentSource,
                        std::string_view category, std::string_view name);

    /// Lets the driver drop its shader compiler when a program was compiled since the last call:
    /// a software driver keeps some 7 MB of it (its library of built-in functions) for good, and
    /// programs loaded from the cache need none of it. The next compile brings it back. True when
    /// it was let go. Call with a current GL context.
    static bool ReleaseCompiler();

    static const Counts& GetCounts();
    /// The key a program of these sources has on the current context (the file's name).
    static uint64_t Key(const std::string& vertexSource, const std::string& fragmentSource);
    /// The file a program of this key is kept in; empty while the cache is off.
    static std::filesystem::path FileFor(uint64_t key);
};

}  // namespace engine
