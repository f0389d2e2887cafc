#pragma once
// A named output group sources can be routed to; its volume scales every source routed to it,
// and a group under another (the bike's engine under the effects) is scaled by that one too.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioMixerGroup;
using MixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name) : name(std::move(name)) {}
    const std::string& Name() const { return name; }
    /// Linear gain, 0 to 1; applied on the next present.
    float Volume() const { return volume; }
    void SetVolume(float value);
    bool Muted() const { return muted; }
    void SetMuted(bool value);
    /// The group this one is heard through; empty for a top group.
    const MixerGroupPtr& Parent() const { return parent; }
    void SetParent(MixerGroupPtr group);
    /// Volume with the mute applied, times the parent's.
    float EffectiveVolume() const;

    /// Grows with every change of any group's volume, mute or parent, so the sound system knows
    /// to push the sources' gains again.
    static uint64_t Changes();

  private:
    std::string name;
    float volume = 1.0f;
    bool muted = false;
    MixerGroupPtr parent;
};

}  // namespace engine
