/*
 * Fills the App with its subcommands by calling one Register per class, which has to happen before
 * App::Run looks for a name. AddCommand appends, so the order of the calls is also the order of
 * the commands in the help text.
 */
#include "app/AnalyticsCommand.h"
#include "app/App.h"
#include "app/AppIcon.h"
#include "app/ControlsCommand.h"
#include "app/GameWindow.h"
#include "app/PathsCommand.h"
#include "app/RenderBench.h"
#include "app/RideStartBench.h"
#include "app/SettingsCommand.h"
#include "app/SimBench.h"
#include "app/SimCommand.h"
#include "app/StartupBench.h"

namespace app {

void RegisterCommands(App& app) {
    GameWindow::Register(app);
    RenderBench::Register(app);
    SimCommand::Register(app);
    SimBench::Register(app);
    StartupBench::Register(app);
    RideStartBench::Register(app);
    AnalyticsCommand::Register(app);
    PathsCommand::Register(app);
    AppIcon::Register(app);
    SettingsCommand::Register(app);
    ControlsCommand::Register(app);
}

}  // namespace app
