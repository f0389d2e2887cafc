#pragma once

#include "engine/core/Component.h"
#include "game/rider/PlayerBike.h"

namespace game {

/// Carries a bike's tuning record, on every bike template and every garage bike.
class PlayerBikeProperties : public engine::Component {
  public:
    PlayerBikeProperties() = default;
    explicit PlayerBikeProperties(PlayerBike bike) : playerBike(std::move(bike)) {}

    PlayerBike playerBike;
};

}  // namespace game
