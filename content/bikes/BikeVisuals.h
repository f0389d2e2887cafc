#pragma once
// The visible bike: the tree of drawn parts a bike template or a garage display puts under its
// root, from a catalog entry and its meshes. Children: "Model" (the body, with "FrontWheel" and
// "RearWheel" rolling under it), "Handlebar" (with its grips), "Lamps", "Dashboard" and "Rider".
// Given the bike's controller, the wheels roll with it, the instruments read it and the rider
// leans and tucks with it and a wheelie lifts the bike about its rear tyre; without one
// everything stands still.

#include "content/bikes/BikeCatalog.h"
#include "content/bikes/BikeMeshes.h"
#include "content/bikes/RiderModel.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}
namespace game {
class BikeController;
}

namespace content {

class Dashboard;
class WheeliePivot;

struct BikeVisualParts {
    engine::Ref<engine::SceneObject> handlebar;
    engine::Ref<Dashboard> dashboard;
    RiderParts rider;
    /// Turns the drawn parts about the rear tyre; only on a bike with a controller.
    engine::Ref<WheeliePivot> pivot;
};

class BikeVisuals {
  public:
    /// The shape and meshes of a catalog entry, made once and shared by all its instances.
    struct Look {
        BikeShape shape;
        BikeMeshSet meshes;
    };
    static Look MakeLook(const BikeEntry& entry);

    /// Builds the parts under `root`. `settings` gives the instruments their scales (see
    /// Dashboard::Configure); `controller` may be null.
    static BikeVisualParts Build(engine::SceneObject& root, const Look& look,
                                 const BikeLook& colours, const game::BikeSettings& settings,
                                 game::BikeController* controller);
};

}  // namespace content
