#pragma once

namespace engine {
class World;
}

namespace content {

/// The menu scene. Until its panels are in, it starts an endless run at once.
class MenuScene {
  public:
    static constexpr int buildIndex = 1;
    static void Build(engine::World& world);
};

}  // namespace content
