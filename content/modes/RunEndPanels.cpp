/*
 * Adds the three buttons of a revive offer to a panel made by the caller, then hands the panel,
 * digits and buttons to the run's controller, which gets no click handlers from here.
 */
#include "content/modes/RunEndPanels.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/modes/RunEndController.h"

namespace content {

void RunEndPanels::AddOfferButtons(engine::SceneObject& panel, engine::Text& counter,
                                   OfferButtonRows rows, game::RunEndController& c) {
    using engine::UiFactory;
    // Rows are fractions of the panel's height. The middles of the first two buttons need at least
    // (60 + 56) / 2 = 58 units between them, which is 0.145 on a panel 400 high.
    engine::Button& yes = UiFactory::CreateButton(panel, "timeoutYesButton", "REVIVE: 1 DIAMOND",
                                                  {0.5f, rows.yes}, {360, 60});
    engine::Button& video = UiFactory::CreateButton(panel, "getNowButton", "WATCH A VIDEO",
                                                    {0.5f, rows.video}, {360, 56});
    engine::Button& no =
        UiFactory::CreateButton(panel, "timeoutNoButton", "NO THANKS", {0.5f, rows.no}, {220, 44});
    c.timeoutCanvas = engine::Ref<engine::SceneObject>(panel);
    c.timeoutCounterText = engine::Ref<engine::Text>(counter);
    c.timeoutYesButton = engine::Ref<engine::Button>(yes);
    c.getNowButton = engine::Ref<engine::Button>(video);
    c.timeoutNoButton = engine::Ref<engine::Button>(no);
    panel.SetActive(false);
}

}  // namespace content
