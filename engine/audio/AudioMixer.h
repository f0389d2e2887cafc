#pragma once
// The three volumes a player sets: Master (everything heard, on top of the listener's volume,
// which belongs to the game), Music and Effects (every other sound). A source routed to no group
// plays in Effects; the content that makes a music source routes it to Music, and a group of its
// own (the bike's engine mix) hangs under Effects. Each returns to full volume on
// Statics::ResetAll.
//
//   AudioMixer::Music()->SetVolume(settings.music);
//   musicSource.SetOutputGroup(AudioMixer::Music());

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioMixer {
  public:
    static const MixerGroupPtr& Master();
    static const MixerGroupPtr& Music();
    static const MixerGroupPtr& Effects();
    /// The gain of a source routed to `group` (Effects when empty) at `volume`; the master
    /// volume is the listener's part.
    static float SourceGain(const MixerGroupPtr& group, float volume);
    /// The listener's gain: the game's listener volume times Master times the headroom.
    static float ListenerGain(float listenerVolume);
    /// A fixed gain under everything heard, apart from the player's volumes, that leaves room
    /// for the cues that sound together (0 to 1; 1 again on Statics::ResetAll). The content sets
    /// it from its mix; the output's limiter catches what still piles up past full scale.
    static void SetHeadroom(float gain);
    static float Headroom();
};

}  // namespace engine
