#include "app/AnalyticsCommand.h"
#include "app/App.h"
#include "app/GameWindow.h"
#include "app/RenderBench.h"
#include "app/SimBench.h"
#include "app/SimCommand.h"

namespace app {

void RegisterCommands(App& app) {
    GameWindow::Register(app);
    RenderBench::Register(app);
    SimCommand::Register(app);
    SimBench::Register(app);
    AnalyticsCommand::Register(app);
}

}  // namespace app
