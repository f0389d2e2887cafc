#pragma once
// The mediation network's consent flow as the player sees it here: a panel over everything,
// asking whether the ad networks may use the player's data, with accept and decline buttons
// ("ConsentAcceptButton", "ConsentDeclineButton"). Answering closes the panel and reports the
// answer once. The panel is kept across scene changes so that a flow always gets its answer.

#include <functional>

#include "engine/core/Component.h"

namespace engine {

class World;

class ConsentFlowPanel : public Component {
  public:
    /// Builds the panel on a canvas of its own above every other and shows it.
    static ConsentFlowPanel& Show(World& world, std::function<void(bool consented)> answered);

    /// The player's answer: closes the panel and calls back (only the first answer counts).
    void Answer(bool consented);

  private:
    std::function<void(bool)> answered;
};

}  // namespace engine
