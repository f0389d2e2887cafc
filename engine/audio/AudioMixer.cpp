/*
 * Owns the player's mixer groups, made on first use, and multiplies their volumes into gains for
 * sources and for the listener. Master is not a parent of Music or Effects: it enters through
 * ListenerGain alone, so it is not counted twice.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace engine {
namespace {

struct Groups {
    MixerGroupPtr master = std::make_shared<AudioMixerGroup>("Master");
    MixerGroupPtr music = std::make_shared<AudioMixerGroup>("Music");
    MixerGroupPtr effects = std::make_shared<AudioMixerGroup>("Effects");
    float headroom = 1.0f;

    Groups() {
        // Resets the existing groups in place, so sources that already hold a pointer to one stay
        // routed to it.
        Statics::OnReset([this] {
            headroom = 1.0f;
            for (const MixerGroupPtr& g : {master, music, effects}) {
                g->SetVolume(1.0f);
                g->SetMuted(false);
            }
        });
    }
};

Groups& TheGroups() {
    static Groups groups;
    return groups;
}

}  // namespace

const MixerGroupPtr& AudioMixer::Master() {
    return TheGroups().master;
}
const MixerGroupPtr& AudioMixer::Music() {
    return TheGroups().music;
}
const MixerGroupPtr& AudioMixer::Effects() {
    return TheGroups().effects;
}

float AudioMixer::SourceGain(const MixerGroupPtr& group, float volume) {
    // Volume 0.8 in a group at 0.5 under Effects at 0.5 gives 0.2.
    return volume * (group ? group : Effects())->EffectiveVolume();
}

float AudioMixer::ListenerGain(float listenerVolume) {
    return listenerVolume * Master()->EffectiveVolume() * TheGroups().headroom;
}

void AudioMixer::SetHeadroom(float gain) {
    TheGroups().headroom = std::clamp(gain, 0.0f, 1.0f);
}

float AudioMixer::Headroom() {
    return TheGroups().headroom;
}

}  // namespace engine
