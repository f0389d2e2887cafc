#pragma once
// Sound as a subsystem of the world. At present it moves every sounding source to its object's
// place relative to the current listener, pushes changed settings, the global volume and pause to
// the backend, and lets the backend advance. Sources that are silent are not visited.
//
// Add it to the world (World::AddSubsystem) with a backend: NullAudioBackend for headless runs,
// OpenAlBackend for the game. It must outlive the world it is added to, or be removed first.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioListener;
class AudioSource;

class AudioSystem : public Subsystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    /// The current world's audio system, or nullptr (then sources stay silent).
    static AudioSystem* Current();

    AudioBackend& Backend() { return *backend; }
    const AudioBackend& Backend() const { return *backend; }

    void OnPresent(World& world) override;

    /// Sources and listeners report here (engine internals).
    void StartedSounding(AudioSource& source);
    /// Pushes the source's settings and placement at once (before a play starts).
    void PushNow(AudioSource& source);
    void ListenerEnabled(AudioListener& listener);
    void ListenerDisabled(AudioListener& listener);
    size_t SoundingCount() const { return sounding.size(); }

private:
    void PlaceListener(float realDt);
    void PushGlobals();
    /// World position into the heard listener's frame (x right, y up, z forward).
    glm::vec3 ToListener(const glm::vec3& worldPosition) const;
    /// Pushes the source's parameters if anything changed; false once it has fallen silent.
    bool PresentSource(AudioSource& source, float realDt);

    std::unique_ptr<AudioBackend> backend;
    std::vector<Ref<AudioSource>> sounding;
    std::vector<Ref<AudioListener>> listeners;  // the last one is heard
    glm::vec3 listenerPosition{0.0f};
    glm::quat toListener{1.0f, 0.0f, 0.0f, 0.0f};  // the listener's rotation undone
    glm::vec3 listenerVelocity{0.0f};
    const AudioListener* heardListener = nullptr;  // compared only, never dereferenced
    uint64_t heardVersion = 0;                     // its transform version at the last present
    uint64_t listenerVersion = 0;                  // bumps when the listener moves
    bool listenerMoving = false;
    float pushedGain = -1.0f;
    uint64_t pushedMixChanges = 0;
    bool pushedPause = false;
};

}  // namespace engine
