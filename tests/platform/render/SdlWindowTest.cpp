#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/platform/render/GlContext.h"

namespace engine {
namespace {

std::optional<std::string> ComposeFile() {
    const char* value = std::getenv("XCOMPOSEFILE");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// The window opens with an empty compose table of its own, but whatever it starts (a browser
// for a link) must see the player's environment as it was.
TEST(SdlWindow, OpeningLeavesThePlayersComposeFileAsItWas) {
    const std::optional<std::string> before = ComposeFile();
    const struct {
        const char* name;
        std::optional<std::string> value;
    } cases[] = {{"unset", std::nullopt}, {"the player's own", "/home/player/.XCompose"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.value)
            setenv("XCOMPOSEFILE", c.value->c_str(), 1);
        else
            unsetenv("XCOMPOSEFILE");
        {
            testing_gl::GlContext gl;
            if (!gl.Open()) GTEST_SKIP() << gl.Error();
            EXPECT_EQ(ComposeFile(), c.value);
        }
        EXPECT_EQ(ComposeFile(), c.value);
    }
    if (before)
        setenv("XCOMPOSEFILE", before->c_str(), 1);
    else
        unsetenv("XCOMPOSEFILE");
}

}  // namespace
}  // namespace engine
