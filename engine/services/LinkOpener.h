#pragma once
// Opens a link in the system browser: only https links, handed to `xdg-open` as one argument
// of an argument vector (no shell ever sees it). Tests replace the launcher to see the vector.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LinkOpener {
  public:
    /// Starts the program `argv[0]` with `argv`; false when it could not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    LinkOpener();
    /// False (with a log line saying why) for a link that is not https or cannot be started.
    bool Open(std::string_view url);
    /// An absolute https link with a host and no spaces or control characters.
    static bool IsAllowed(std::string_view url);
    void SetLauncher(Launcher launcher) { launch = std::move(launcher); }

    /// Spawns without a shell and reaps the child in the background.
    static bool Spawn(const std::vector<std::string>& argv);

  private:
    Launcher launch;
};

}  // namespace engine
