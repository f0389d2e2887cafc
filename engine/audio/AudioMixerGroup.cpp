/*
 * Multiplies volumes up a chain of parent groups. One counter, shared by all groups, grows on each
 * accepted change, and the AudioSystem compares it to decide whether to push the sources again.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

uint64_t changes = 0;

}  // namespace

void AudioMixerGroup::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    ++changes;
}

void AudioMixerGroup::SetMuted(bool value) {
    muted = value;
    ++changes;
}

void AudioMixerGroup::SetParent(MixerGroupPtr group) {
    // Finding this group among the new parent's ancestors would close a loop, and EffectiveVolume
    // would recurse without end. An empty group detaches.
    for (const AudioMixerGroup* g = group.get(); g; g = g->parent.get())
        if (g == this) {
            Log::Warning("audio",
                         "The mixer group '{}' cannot be heard through '{}', which is "
                         "heard through it; it keeps its parent.",
                         name, group->name);
            return;
        }
    parent = std::move(group);
    ++changes;
}

float AudioMixerGroup::EffectiveVolume() const {
    const float own = muted ? 0.0f : volume;
    return parent ? own * parent->EffectiveVolume() : own;
}

uint64_t AudioMixerGroup::Changes() {
    return changes;
}

}  // namespace engine
