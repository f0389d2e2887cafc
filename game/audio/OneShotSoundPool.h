#pragma once
// A few reusable sound objects for a one-shot sound that comes again and again (a near miss
// every few seconds). Each object is a source set up as Krel_CreateAudioSource sets up a
// self-destroying one, under the owner's "All Audio Sources" child: it plays its clip once and
// is switched off once the clip has played, then waits there for the next sound instead of
// being destroyed and made anew, so a ride plays its one-shots without touching the heap.
//
//   nearMisses.Stock(GetObject(), {.audioName = "near_miss"}, 4);   // when the owner starts
//   engine::AudioSource* s = nearMisses.Play(nearMissClip);         // with each near miss

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

namespace game {

class OneShotSoundPool {
  public:
    /// How every object of the pool sounds; flat (2D) when both distances are 0.
    struct Settings {
        std::string audioName;     ///< name of each sound object
        float minDistance = 0.0f;  ///< m
        float maxDistance = 0.0f;  ///< m
        float volume = 1.0f;       ///< 0 to 1
    };

    /// Makes `count` switched-off sound objects under `owner`; call once, before the first Play.
    void Stock(engine::SceneObject& owner, Settings settings, int count);
    /// Plays `clip` once from an object that is not sounding, at the owner's place, and switches
    /// the object off after the clip's length in game time (with the next timed calls without a
    /// clip). When every object still sounds, one more is made. nullptr once the owner is gone.
    engine::AudioSource* Play(const engine::ClipPtr& clip);
    /// Objects made so far, sounding or waiting.
    size_t Size() const { return sources.size(); }

  private:
    engine::AudioSource* MakeSource();
    engine::AudioSource* FreeSource() const;

    engine::Ref<engine::SceneObject> owner;
    Settings settings;
    std::vector<engine::Ref<engine::AudioSource>> sources;
};

}  // namespace game
