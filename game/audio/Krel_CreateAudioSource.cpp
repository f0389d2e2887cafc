/*
 * Creates a child object, attaches a sound source and sets it up in one call, then optionally
 * schedules its removal. The overload without a mixer group forwards to the full one, and the
 * filter methods extend a source that already exists.
 */
#include "game/audio/Krel_CreateAudioSource.h"

#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

namespace {
constexpr const char* kContainerName = "All Audio Sources";
constexpr float kDopplerLevel = 0.5f;

// Finds the container by name or makes it on first use, so all sources of one owner share a single
// parent.
engine::SceneObject& Container(engine::SceneObject& owner) {
    if (engine::SceneObject* existing = owner.FindChild(kContainerName)) return *existing;
    engine::SceneObject& made = owner.GetWorld().CreateObject(kContainerName);
    made.SetParent(&owner, /*keepWorld=*/false);
    return made;
}
}  // namespace

engine::AudioSource* Krel_CreateAudioSource::NewAudioSource(
    const engine::MixerGroupPtr& mixerGroup, engine::SceneObject& owner, std::string audioName,
    float minDistance, float maxDistance, float volume, engine::ClipPtr clip, bool loop,
    bool playNow, bool destroyAfterFinished) {
    engine::World& world = owner.GetWorld();
    engine::SceneObject& object = world.CreateObject(std::move(audioName));
    object.SetParent(&Container(owner), /*keepWorld=*/false);
    // Set after parenting, so the source starts at the owner's position and rotation.
    object.GetTransform().SetPositionAndRotation(owner.GetTransform().Position(),
                                                 owner.GetTransform().Rotation());

    auto& source = object.AddComponent<engine::AudioSource>();
    if (mixerGroup) source.SetOutputGroup(mixerGroup);
    source.SetMinDistance(minDistance);
    source.SetMaxDistance(maxDistance);
    source.SetVolume(volume);
    source.SetClip(clip);
    source.SetLoop(loop);
    source.SetDopplerLevel(kDopplerLevel);
    // Only two zeros make it flat: distances 0 and 20 give a blend of 1.
    source.SetSpatialBlend(minDistance == 0 && maxDistance == 0 ? 0.0f : 1.0f);
    source.SetPlayOnEnable(playNow);
    // The flag above covers later switch-ons; this call starts the sound now.
    if (playNow && clip) source.Play();

    if (destroyAfterFinished) {
        // Through a timed call even without a clip, so the caller gets a live source back.
        engine::Ref<engine::SceneObject> target(object);
        // The delay is one clip length even when looping, so a looping 3-second clip is removed
        // after 3 seconds. The Ref covers an object destroyed earlier by other means.
        source.Invoke("DestroyAfterFinished", clip ? clip->Length() : 0.0f, [target] {
            if (engine::SceneObject* o = target.Get()) o->GetWorld().Destroy(*o);
        });
    }
    return &source;
}

engine::AudioSource* Krel_CreateAudioSource::NewAudioSource(
    engine::SceneObject& owner, std::string audioName, float minDistance, float maxDistance,
    float volume, engine::ClipPtr clip, bool loop, bool playNow, bool destroyAfterFinished) {
    // The empty group leaves the source's output group unset.
    return NewAudioSource(nullptr, owner, std::move(audioName), minDistance, maxDistance, volume,
                          std::move(clip), loop, playNow, destroyAfterFinished);
}

engine::AudioHighPassFilter* Krel_CreateAudioSource::NewHighPassFilter(engine::AudioSource* source,
                                                                       float freq, int level) {
    if (!source) return nullptr;
    // The filter sits on the source's own object and is destroyed with it, so the returned pointer
    // must not be kept longer than that.
    auto& filter = source->GetObject().AddComponent<engine::AudioHighPassFilter>();
    filter.SetCutoffFrequency(freq);
    filter.SetResonanceQ(float(level));
    return &filter;
}

engine::AudioLowPassFilter* Krel_CreateAudioSource::NewLowPassFilter(engine::AudioSource* source,
                                                                     float freq) {
    if (!source) return nullptr;
    auto& filter = source->GetObject().AddComponent<engine::AudioLowPassFilter>();
    filter.SetCutoffFrequency(freq);
    return &filter;
}

}  // namespace game
