#pragma once
// Put on a scene object, it asks for the banner each time the object is switched on; switching
// it off leaves the banner up.

#include "engine/core/Component.h"

namespace game {

class BannerCaller : public engine::Component {
  public:
    void OnEnable() override;
};

}  // namespace game
