#include "content/traffic/CrashPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace content {

engine::SceneObject& CrashPanel::Build(engine::SceneObject& screen) {
    engine::Image& wash = engine::UiFactory::CreateImage(screen, "Crash Panel", "white",
                                                         {0.55f, 0.02f, 0.02f, 0.45f});
    wash.Rect()->Stretch(0.0f);
    wash.raycastTarget = false;
    engine::Text& title = engine::UiFactory::CreateText(wash.GetObject(), "Title", "CRASHED!",
                                                        96.0f, {0.5f, 0.55f}, {900.0f, 140.0f});
    title.SetBold(true);
    title.raycastTarget = false;
    engine::SceneObject& panel = wash.GetObject();
    panel.SetActive(false);
    return panel;
}

}  // namespace content
