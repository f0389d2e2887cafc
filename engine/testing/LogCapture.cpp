/*
 * Replaces the log's sink with one that appends a copy of each message to this object's list; each
 * capture restores the sink it displaced, so nested captures must end in reverse order of
 * creation.
 */
#include "engine/testing/LogCapture.h"

namespace engine {

LogCapture::LogCapture() {
    previous =
        Log::SetSink([this](LogLevel level, std::string_view category, std::string_view text) {
            messages.push_back({level, std::string(category), std::string(text)});
        });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous));
}

std::vector<std::string> LogCapture::Texts(std::string_view category, LogLevel minimum) const {
    std::vector<std::string> out;
    for (const Message& m : messages)
        if (m.level >= minimum && (category.empty() || m.category == category))
            out.push_back(m.text);
    return out;
}

}  // namespace engine
