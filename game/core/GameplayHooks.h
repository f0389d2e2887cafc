#pragma once
// Calls out of the run to the parts that plug into it: sound cues, analytics, the crash panel,
// the road that follows the rider. The part that owns the call binds it when it starts; an
// unbound call does nothing, so a scene without that part still rides. Process-wide; reset
// between tests.

#include <functional>
#include <string_view>
#include <utility>

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

namespace game {

struct GameplayCalls {
    /// Makes the looping gameplay soundtrack on `owner` from the named clip; nullptr when the
    /// clip is unknown.
    std::function<engine::AudioSource*(engine::SceneObject& owner, std::string_view clip)>
        makeSoundtrack;
    /// The road streaming follows this object when it has none yet.
    std::function<void(engine::SceneObject&)> offerEnvironmentPlayer;
};

class GameplayHooks {
  public:
    static GameplayCalls& Calls();

    template <typename Fn, typename... Args>
    static void Call(const Fn& fn, Args&&... args) {
        if (fn) fn(std::forward<Args>(args)...);
    }
};

}  // namespace game
