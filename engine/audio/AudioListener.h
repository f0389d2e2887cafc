#pragma once
// The ears of the game, on the main camera. The last listener enabled is the one heard. The
// global volume and pause belong to the process, not to a listener object.

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    /// Global gain of everything heard, linear 0 to 1 (values are clamped).
    static void SetVolume(float volume);
    static float Volume();
    /// Pauses every source that does not ignore the listener pause; they resume where they were.
    static void SetPause(bool paused);
    static bool Pause();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
