#pragma once
// Builds a configured sound source on its own object under the owner's "All Audio Sources"
// child: flat (2D) when both distances are 0, fully 3D otherwise, Doppler level 0.5, optionally
// playing at once and destroyed when its clip has played.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"

#include <string>

namespace engine {
class AudioHighPassFilter;
class AudioLowPassFilter;
class AudioSource;
class SceneObject;
}  // namespace engine

namespace game {

class Krel_CreateAudioSource {
public:
    /// Distances in metres, volume 0 to 1. With `destroyAfterFinished` the new object is destroyed
    /// after the clip's length (game time), or with the next timed calls without a clip.
    /// `mixerGroup` may be empty.
    static engine::AudioSource* NewAudioSource(const engine::MixerGroupPtr& mixerGroup,
                                               engine::SceneObject& owner, std::string audioName,
                                               float minDistance, float maxDistance, float volume,
                                               engine::ClipPtr clip, bool loop, bool playNow,
                                               bool destroyAfterFinished);
    static engine::AudioSource* NewAudioSource(engine::SceneObject& owner, std::string audioName,
                                               float minDistance, float maxDistance, float volume,
                                               engine::ClipPtr clip, bool loop, bool playNow,
                                               bool destroyAfterFinished);

    /// Adds a high-pass filter (cutoff Hz, resonance `level`) to the source's object; nullptr
    /// without a source.
    static engine::AudioHighPassFilter* NewHighPassFilter(engine::AudioSource* source, float freq,
                                                          int level);
    /// Adds a low-pass filter (cutoff Hz) to the source's object; nullptr without a source.
    static engine::AudioLowPassFilter* NewLowPassFilter(engine::AudioSource* source, float freq);
};

}  // namespace game
