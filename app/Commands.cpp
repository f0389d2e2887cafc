#include "app/App.h"
#include "app/GameWindow.h"
#include "app/RenderBench.h"

namespace app {

void RegisterCommands(App& app) {
    GameWindow::Register(app);
    RenderBench::Register(app);
}

}  // namespace app
