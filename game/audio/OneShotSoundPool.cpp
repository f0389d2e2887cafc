#include "game/audio/OneShotSoundPool.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/audio/Krel_CreateAudioSource.h"

namespace game {

namespace {
constexpr std::string_view kSwitchOffCall = "SwitchOffWhenFinished";
}

void OneShotSoundPool::Stock(engine::SceneObject& poolOwner, Settings poolSettings, int count) {
    owner = engine::Ref<engine::SceneObject>(poolOwner);
    settings = std::move(poolSettings);
    sources.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) MakeSource();
}

engine::AudioSource* OneShotSoundPool::MakeSource() {
    engine::SceneObject* at = owner.Get();
    if (!at) return nullptr;
    engine::AudioSource* source = Krel_CreateAudioSource::NewAudioSource(
        *at, settings.audioName, settings.minDistance, settings.maxDistance, settings.volume,
        nullptr, /*loop=*/false, /*playNow=*/false, /*destroyAfterFinished=*/false);
    source->GetObject().SetActive(false);
    sources.emplace_back(source);
    return source;
}

engine::AudioSource* OneShotSoundPool::FreeSource() const {
    // An object is switched off only once its clip has played, so a switched-off one is free.
    for (const engine::Ref<engine::AudioSource>& source : sources)
        if (source && !source->GetObject().ActiveSelf()) return source.Get();
    return nullptr;
}

engine::AudioSource* OneShotSoundPool::Play(const engine::ClipPtr& clip) {
    engine::SceneObject* at = owner.Get();
    if (!at) return nullptr;
    engine::AudioSource* source = FreeSource();
    if (!source) source = MakeSource();
    engine::SceneObject& object = source->GetObject();
    object.GetTransform().SetPositionAndRotation(at->GetTransform().Position(),
                                                 at->GetTransform().Rotation());
    source->SetClip(clip);
    source->SetPlayOnEnable(true);
    object.SetActive(true);  // plays: the source plays on enable
    // The call belongs to the source, and calls of a destroyed component never run, so the
    // plain pointer cannot dangle; it also keeps the call's function within its inline room.
    source->Invoke(kSwitchOffCall, clip ? clip->Length() : 0.0f,
                   [source] { source->GetObject().SetActive(false); });
    return source;
}

}  // namespace game
