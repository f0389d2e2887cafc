#pragma once
// The player's bikes as authored in resources/bikes.json: the tuning record the garage and the
// ride read, the controller's settings (engine, gearbox, gear type) and the few numbers the model
// is built from.

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/rider/BikeSettings.h"
#include "game/rider/PlayerBike.h"

namespace content {

/// The family of shapes a bike's model is built in.
enum class BikeStyle { Sport, Naked, Cruiser, Tourer, Supermoto, Hyper };

struct BikeLook {
    glm::vec4 paint{0.8f, 0.1f, 0.1f, 1.0f};
    /// Second colour: stripes, wheels' rims, the fairing's edge.
    glm::vec4 trim{0.9f, 0.9f, 0.92f, 1.0f};
    float length = 2.0f;  ///< m, wheel to wheel
    BikeStyle style = BikeStyle::Sport;
};

struct BikeEntry {
    game::PlayerBike bike;
    /// The controller's settings; the template adds the widths of its model.
    game::BikeSettings settings;
    BikeLook look;
};

class BikeCatalog {
  public:
    static constexpr std::string_view assetName = "bikes";

    /// Reads the asset; false, with an error naming file and field, when it is malformed (no
    /// bikes, fewer than one driving gear, an engine limit not above idle, a gear type other
    /// than "Auto" or "Manual", a look style that is not one of the styles, a bike index that is
    /// not its position).
    static bool Load(std::string_view name, std::vector<BikeEntry>& out, std::string& error);
    /// The game's bikes, loaded once; empty (with a log line) when the asset is bad.
    static const std::vector<BikeEntry>& Bikes();
};

}  // namespace content
