#pragma once
// `lanesplit analytics [--data-dir DIR] [--html FILE]`: the summary of the local analytics store
// (events by name, revenue by network and format, sessions), and with --html the same as one
// self-contained page with plots.

namespace app {

class App;

class AnalyticsCommand {
  public:
    static void Register(App& app);
};

}  // namespace app
