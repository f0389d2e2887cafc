#pragma once
// A named output group sources can be routed to; its volume scales every source routed to it.

#include <memory>
#include <string>

namespace engine {

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name) : name(std::move(name)) {}
    const std::string& Name() const { return name; }
    /// Linear gain, 0 to 1; applied on the next present.
    float Volume() const { return volume; }
    void SetVolume(float value);
    bool Muted() const { return muted; }
    void SetMuted(bool value) { muted = value; }
    /// Volume with the mute applied.
    float EffectiveVolume() const { return muted ? 0.0f : volume; }

private:
    std::string name;
    float volume = 1.0f;
    bool muted = false;
};

using MixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

}  // namespace engine
