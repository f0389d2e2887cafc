#pragma once
// Put on a scene object, it asks for an interstitial each time the object is switched on (the
// ads manager's pacing decides whether one shows).

#include "engine/core/Component.h"

namespace game {

class InterstitialCaller : public engine::Component {
  public:
    void OnEnable() override;
};

}  // namespace game
