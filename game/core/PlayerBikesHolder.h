#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace game {

/// The bike templates of the gameplay scene; entry i is the bike with index i.
class PlayerBikesHolder : public engine::Component {
  public:
    std::vector<engine::Template> playerBikesPrefabs;
};

}  // namespace game
