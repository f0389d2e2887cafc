#include "content/traffic/CrashPanel.h"

#include "content/scenes/RunPanelLayout.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/ui/UIAnimator.h"

namespace content {

engine::SceneObject& CrashPanel::Build(engine::SceneObject& screen) {
    engine::Image& wash = engine::UiFactory::CreateImage(screen, "Crash Panel", "white",
                                                         {0.55f, 0.02f, 0.02f, 0.45f});
    wash.Rect()->Stretch(0.0f);
    wash.raycastTarget = false;
    // in its own band under the score box, above wherever a panel of the run's end opens
    engine::Text& title = engine::UiFactory::CreateText(
        wash.GetObject(), "Title", "CRASHED!", RunPanelLayout::crashTitleSize, {0.5f, 1.0f},
        RunPanelLayout::crashTitleBox, {0.0f, -RunPanelLayout::crashTitleCentre});
    title.SetBold(true);
    title.shadow = true;
    title.raycastTarget = false;
    // a quick pop as the bike goes down
    auto& pop = title.GetObject().AddComponent<game::UIAnimator>();
    pop.isImage = false;
    pop.ScaleXY = pop.PopingEffect = true;
    pop.StartScale = 1.0f;
    pop.EndScale = 1.25f;
    pop.ScaleEase = engine::Ease::OutQuad;
    pop.ScaleTime = 0.3f;
    engine::SceneObject& panel = wash.GetObject();
    panel.SetActive(false);
    return panel;
}

}  // namespace content
