#pragma once
// A scene that shows every part of the drawing pipeline: a four-lane road with markings and
// verges, roadside blocks, a rider box followed by the main camera, traffic with head and tail
// glows, the sun, fog and a slowly swinging world bend: a fixed load for the drawing benchmark
// (lanesplit bench render --demo), apart from the game's own scenes.

namespace engine {
class World;
}

namespace bench {

class DemoScene {
  public:
    struct Settings {
        int cars = 40;
        bool night = false;
    };
    static void Build(engine::World& world);
    static void Build(engine::World& world, const Settings& settings);
};

}  // namespace bench
