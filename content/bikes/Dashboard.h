#pragma once
// A bike's instruments: a rev counter and a speedometer with needles, and a digital panel with
// the engaged gear and the speed. The bike controller turns the needles and writes the speed
// readout as its indicator rules say; this component writes the gear readout from the engaged
// gear and shows both readouts in seven-segment digits once the frame's movement is done.
//
// The instruments' object faces its local +y (toward the rider); each needle turns about its own
// local y, pointing along local +z (straight up the face) at 0 degrees and clockwise, as the
// rider sees it, for larger angles.

#include <glm/vec3.hpp>
#include <string>

#include "content/bikes/SegmentDisplay.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}
namespace game {
class BikeController;
struct BikeSettings;
struct PlayerBike;
}  // namespace game

namespace content {

class Dashboard : public engine::Component {
  public:
    /// Needle angles at zero and at full scale, degrees: from lower left round to lower right.
    static constexpr float needleAtZero = -135;
    static constexpr float needleAtMax = 135;

    // ---- authored ----
    engine::Ref<game::BikeController> bike;
    engine::Ref<engine::Text> gearText;
    SegmentDisplay gear;
    SegmentDisplay speed;

    /// Turns on the controller's needles and speed readout in `settings`, their full scales
    /// rounded up from the bike's engine limit and from `topSpeedKmh`, its top speed fully
    /// upgraded.
    static void Configure(game::BikeSettings& settings, float topSpeedKmh);
    /// Adds the instruments under `parent` at `at`, their face tilted `tilt` degrees back from
    /// upright, with dial marks for `settings`' scales; hands the needles and the speed readout
    /// to `controller` when there is one.
    static Dashboard& Build(engine::SceneObject& parent, const glm::vec3& at, float tilt,
                            const game::BikeSettings& settings, game::BikeController* controller);

    void OnAfterFrame() override;
};

}  // namespace content
