#pragma once
// Catches the log's messages for as long as it lives, then gives the log back the sink it had,
// also when a failed assertion leaves the test early: no sink outlives the test that set it.
//
//   LogCapture log;
//   store.Open(path);
//   const std::vector<std::string> warnings = log.Texts("storage", LogLevel::Warning);
//   ASSERT_EQ(warnings.size(), 1u);
//
// Captures nest: while an inner one lives it alone catches; when it ends the outer one catches
// again.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

class LogCapture {
  public:
    struct Message {
        LogLevel level;
        std::string category;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every message since the capture began (or was cleared), in order. Messages below the
    /// log's minimum level never reach it.
    const std::vector<Message>& Messages() const { return messages; }
    /// The texts of the messages at `minimum` level or above, of `category` only unless it is
    /// empty, in order.
    std::vector<std::string> Texts(std::string_view category = {},
                                   LogLevel minimum = LogLevel::Debug) const;
    /// Forgets the messages caught so far; the capture goes on.
    void Clear() { messages.clear(); }

  private:
    Log::Sink previous;
    std::vector<Message> messages;
};

}  // namespace engine
