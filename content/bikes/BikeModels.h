#pragma once
// The player bike templates. Each builds the tree the ride expects: the root with BikeController,
// PlayerBikeProperties and Krel_PlayerHandler and a kinematic body; the drawn parts of
// BikeVisuals ("Model" with its rolling wheels, "Handlebar" turned by the steering, "Lamps",
// "Dashboard" driven by the engine, "Rider"); "HeadLight", "COM" (scoring's reference point) and
// "PlayerCollider" (the trigger volume traffic hits are detected with).

#include <vector>

#include "content/bikes/BikeCatalog.h"
#include "engine/core/Template.h"

namespace engine {
class SceneObject;
}

namespace content {

class BikeModels {
  public:
    /// Half the bike's width as the road edges and traffic hits see it, m.
    static constexpr float halfWidth = 0.6f;

    static engine::Template Build(const BikeEntry& entry);
    /// One template per catalog bike, by bike index.
    static std::vector<engine::Template> BuildAll(const std::vector<BikeEntry>& entries);
    /// Gives `root` the bike's look alone, the same model the ride shows (BikeVisuals: "Model",
    /// "Handlebar", "Lamps", "Rider" and the hidden "Dashboard"), with no controller, body or
    /// trigger (the garage's turntable bikes).
    static void BuildDisplay(engine::SceneObject& root, const BikeEntry& entry);
};

}  // namespace content
