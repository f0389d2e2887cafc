#pragma once
// The count-up of a results panel's reward line, shared by the career and endless results: the
// label reads "0", then after `delay` real seconds climbs to `targetCoins` in about two seconds of
// game time, a cash-count sound with every step. A target of 0 leaves "0" and plays nothing.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace game {

class RewardCountUp {
  public:
    /// A routine for the owning component to start.
    static engine::Routine Count(int targetCoins, engine::Ref<engine::Text> label, float delay);
};

}  // namespace game
