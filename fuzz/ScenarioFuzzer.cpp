// Any bytes as a scenario or a recording. A scenario that is read must write out and read back
// to the same written form; anything else must be an error naming a key, never a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = app::ScenarioParser::Parse(text);
    if (auto* error = std::get_if<app::ScenarioError>(&parsed)) {
        if (error->message.empty()) std::abort();
        return 0;
    }
    const std::string written = app::ScenarioParser::Write(std::get<app::Scenario>(parsed));
    auto again = app::ScenarioParser::Parse(written);
    if (!std::holds_alternative<app::Scenario>(again)) std::abort();
    if (app::ScenarioParser::Write(std::get<app::Scenario>(again)) != written) std::abort();
    return 0;
}
