#pragma once
// The pieces of the revive offer that the career and endless scenes build alike: its three
// buttons, named after the controller's fields (a scenario clicks "timeoutNoButton") and handed
// to it with the panel and its countdown digits. Each scene keeps its own panel, title, digits
// and layout.

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {
class RunEndController;
}

namespace content {

class RunEndPanels {
  public:
    /// The heights, as anchors up the offer panel, of its three buttons.
    struct OfferButtonRows {
        float yes, video, no;
    };
    /// Adds the buttons to `panel` and gives the controller the panel, `counter` and the
    /// buttons; the panel starts switched off.
    static void AddOfferButtons(engine::SceneObject& panel, engine::Text& counter,
                                OfferButtonRows rows, game::RunEndController& c);
};

}  // namespace content
