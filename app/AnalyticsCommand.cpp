/*
 * Reads the local analytics store, reduces its sessions and events to one AnalyticsReport and
 * prints that as text. When --html names a file, the same report object is also rendered as a
 * page, so both views show the same numbers. Failures go to the app's error stream and come back
 * as the exit status: kUsageError for bad arguments, 1 for a store that cannot be opened or a page
 * that cannot be written.
 */
#include "app/AnalyticsCommand.h"

#include <fstream>
#include <ostream>

#include "app/AnalyticsPage.h"
#include "app/AnalyticsReport.h"
#include "app/App.h"
#include "engine/services/AnalyticsStore.h"
#include "engine/storage/PrefStore.h"

namespace app {
namespace {

int RunAnalytics(App& app, const std::vector<std::string>& args) {
    std::string dataDir, htmlPath;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option counts only when a value follows it, so a trailing --html falls through to the
        // error below. A repeated option keeps its last value.
        if (args[i] == "--data-dir" && i + 1 < args.size())
            dataDir = args[++i];
        else if (args[i] == "--html" && i + 1 < args.size())
            htmlPath = args[++i];
        else {
            app.Err() << "analytics: unexpected argument '" << args[i]
                      << "'; see lanesplit --help\n";
            return App::kUsageError;
        }
    }
    const std::filesystem::path file =
        (dataDir.empty() ? engine::PrefStore::DefaultDataDir() : std::filesystem::path(dataDir)) /
        engine::AnalyticsStore::kFileName;
    std::string error;
    const auto store = engine::AnalyticsStore::OpenForReading(file, error);
    if (!store) {
        app.Err() << "analytics: " << error << "\n";
        return 1;
    }
    const AnalyticsReport report = AnalyticsReport::From(store->Sessions(), store->Events());
    app.Out() << "Analytics store " << file.string() << ": ";
    report.WriteText(app.Out());
    if (htmlPath.empty()) return 0;
    std::ofstream page(htmlPath, std::ios::binary | std::ios::trunc);
    page << AnalyticsPage::Html(report, file.string());
    // The flush pushes buffered bytes out before the test, so a failed open and a failed write are
    // both caught here. The text summary has already been printed by then.
    if (!page.flush()) {
        app.Err() << "analytics: cannot write the page to '" << htmlPath << "'\n";
        return 1;
    }
    app.Out() << "\nThe page with plots is " << htmlPath << "\n";
    return 0;
}

}  // namespace

void AnalyticsCommand::Register(App& app) {
    app.AddCommand({"analytics", "[--data-dir DIR] [--html FILE]",
                    "summarises the local analytics store (events by name, revenue by network "
                    "and format, sessions); --html writes one self-contained page with plots",
                    RunAnalytics});
}

}  // namespace app
