/*
 * Shows a short popup for each near miss, drawn from a fixed ring of labels made at start. The
 * near-miss event leads to DisplayScore, which lifts the popups in view, takes the next slot,
 * places and fills its label and restarts the timer. Fade then works every frame on alpha alone:
 * it holds the slot at index opaque while the timer runs and dims the rest. The pool must be built
 * first, since it also supplies the centre point; until then near misses show nothing.
 */
#include "game/modes/Krel_UIDynamicScoreDisplayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/Krel_DunewickProperties.h"
#include "game/core/ModeEnum.h"
#include "game/core/PrefsManager.h"
#include "game/modes/CareerModeController.h"
#include "game/traffic/Krel_PlayerHandler.h"

namespace game {

namespace {

engine::StaticValue<engine::Ref<Krel_UIDynamicScoreDisplayer>> _instance;

// The engine has no object cloning: a popup copies what the template's label, rectangle and
// popup clip author, which is all a popup uses.
void CopyRect(const engine::RectTransform& from, engine::RectTransform& to) {
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    to.pivot = from.pivot;
    to.sizeDelta = from.sizeDelta;
    // World position, not an anchored offset, puts the copy where the template stands even under
    // another parent.
    to.SetWorldPosition(from.WorldPosition());
}

// Only the default clip is carried over; a template without a player gives a popup that fades but
// has no animation.
void CopyAnimation(const engine::SceneObject& from, engine::SceneObject& to) {
    const auto* player = from.GetComponent<engine::AnimationPlayer>();
    if (!player) return;
    auto& copy = to.AddComponent<engine::AnimationPlayer>();
    copy.useUnscaledTime = player->useUnscaledTime;
    copy.defaultClip = player->defaultClip;
    if (const engine::AnimationClip* clip = player->FindClip(player->defaultClip))
        copy.AddClip(*clip);
}

engine::Text& CopyText(const engine::Text& from, engine::SceneObject& parent, std::string name) {
    engine::Text& to =
        engine::UiFactory::CreateText(parent, std::move(name), from.GetText(), from.FontSize());
    to.SetBold(from.Bold());
    to.SetAlignment(from.Alignment());
    to.SetWrap(from.Wrap());
    to.shadow = from.shadow;
    to.shadowColor = from.shadowColor;
    to.shadowOffset = from.shadowOffset;
    to.raycastTarget = false;
    to.SetColor(from.Color());
    if (from.Rect() && to.Rect()) CopyRect(*from.Rect(), *to.Rect());
    CopyAnimation(from.GetObject(), to.GetObject());
    return to;
}

// Only the first child is looked at, and null is returned when there is none or it carries no
// image; callers then go without an icon.
engine::Image* CopyFirstChildImage(const engine::Text& from, engine::SceneObject& to) {
    const engine::SceneObject& source = from.GetObject();
    if (source.ChildCount() == 0) return nullptr;
    const auto* image = source.Child(0)->GetComponent<engine::Image>();
    if (!image) return nullptr;
    engine::Image& copy = engine::UiFactory::CreateImage(to, source.Child(0)->Name(),
                                                         image->Sprite(), image->Color());
    copy.preserveAspect = image->preserveAspect;
    copy.raycastTarget = false;
    if (image->Rect() && copy.Rect()) CopyRect(*image->Rect(), *copy.Rect());
    return &copy;
}

glm::vec2 WorldPositionOf(const engine::Graphic& g) {
    return g.Rect() ? g.Rect()->WorldPosition() : glm::vec2(0.0f);
}

}  // namespace

// ---- instance and lifecycle ----

Krel_UIDynamicScoreDisplayer* Krel_UIDynamicScoreDisplayer::Instance() {
    // The world is searched only while nothing is cached. A failed search caches null, so the next
    // call searches again.
    if (Krel_UIDynamicScoreDisplayer* cached = _instance->Get()) return cached;
    engine::World* world = engine::World::CurrentOrNull();
    auto* found = world ? world->FindObjectOfType<Krel_UIDynamicScoreDisplayer>() : nullptr;
    *_instance = engine::Ref<Krel_UIDynamicScoreDisplayer>(found);
    return found;
}

float Krel_UIDynamicScoreDisplayer::OffsetOf(Side side) const {
    switch (side) {
        case Side::Left:
            return leftOffset;
        case Side::Right:
            return rightOffset;
        case Side::Center:
            return 0.0f;
    }
    return 0.0f;
}

void Krel_UIDynamicScoreDisplayer::OnCreate() {
    if (!_instance->Get()) *_instance = engine::Ref<Krel_UIDynamicScoreDisplayer>(this);
}

void Krel_UIDynamicScoreDisplayer::OnEnable() {
    const engine::Ref<Krel_UIDynamicScoreDisplayer> self(this);
    // The handler is registered under this, the key OnDisable removes it by, so the two must stay
    // paired.
    Krel_PlayerHandler::OnNearMiss.Add(this, [self](Krel_PlayerHandler& p, float score, Side s) {
        if (self) self->Krel_PlayerHandler_OnNearMiss(p, score, s);
    });
}

void Krel_UIDynamicScoreDisplayer::OnDisable() {
    Krel_PlayerHandler::OnNearMiss.Remove(this);
}

void Krel_UIDynamicScoreDisplayer::BuildPool() {
    const bool pursuit =
        static_cast<ModeEnum>(PrefsManager::currentMode()) == ModeEnum::policePursuit;
    // Chosen once, when the pool is built: a later change of mode would not swap the labels
    // already made.
    const engine::Ref<engine::Text>& source = pursuit ? coinText : scoreText;
    if (!source) {
        engine::Log::Warning("modes",
                             "Krel_UIDynamicScoreDisplayer on \"{}\" has no {} template; near "
                             "misses show no popup.",
                             GetObject().Name(), pursuit ? "coinText" : "scoreText");
        return;
    }
    // both templates stay out of sight: only their copies in the pool are ever shown
    for (const engine::Ref<engine::Text>* tmpl : {&scoreText, &coinText})
        if (*tmpl) (*tmpl)->GetObject().SetActive(false);
    hasCoinIcons = pursuit;
    for (int i = 0; i < poolSize; ++i) {
        engine::Text& label = CopyText(*source, GetObject(), fmt::format("ScorePopup{}", i));
        glm::vec4 color = label.Color();
        // Popups are hidden by alpha, not by deactivating them: the objects stay active and Fade
        // raises the alpha when their turn comes.
        color.w = 0.0f;
        label.SetColor(color);
        scoreTexts[i] = engine::Ref<engine::Text>(label);
        if (pursuit) {
            engine::Image* icon = CopyFirstChildImage(*source, label.GetObject());
            // The icon takes the label's colour, zero alpha included, in place of the tint copied
            // from the image.
            if (icon) icon->SetColor(color);
            coinIcons[i] = engine::Ref<engine::Image>(icon);
        }
        label.GetObject().SetActive(true);
    }
    timer = 0;
    // The copies sit where the template stood, so slot 0 gives the centre point. It is read now,
    // before DisplayScore starts moving labels.
    defPos = WorldPositionOf(*scoreTexts[0]);
}

// ---- popups ----

void Krel_UIDynamicScoreDisplayer::Krel_PlayerHandler_OnNearMiss(Krel_PlayerHandler&, float score,
                                                                 Side side) {
    // A side valued past Center gets no popup and no sound.
    if (static_cast<int>(side) > static_cast<int>(Side::Center)) return;
    DisplayScore(score, OffsetOf(side));
}

std::string Krel_UIDynamicScoreDisplayer::PopupText(float score) const {
    // Career popups ignore the value passed in and show the career controller's own score as
    // seconds. Elsewhere the fraction is dropped, so 12.9 shows as "+12".
    if (static_cast<ModeEnum>(PrefsManager::currentMode()) == ModeEnum::career) {
        return fmt::format("+{}s", *CareerModeController::score);
    }
    return fmt::format("+{}", static_cast<int>(score));
}

void Krel_UIDynamicScoreDisplayer::DisplayScore(float score, float offset) {
    // Runs before the new label is placed, so that one stays at the centre height. After three
    // quick misses the oldest is 104 units up, the next 52 and the newest 0.
    LiftVisiblePopups();
    // Steps through the slots and wraps from 9 to 0. With index starting at 0, the first popup
    // uses slot 1. An eleventh popup takes over the oldest label even if it is still fading.
    index = index < poolSize - 1 ? index + 1 : 0;
    engine::Text* label = scoreTexts[index].Get();
    if (!label) return;  // no pool: the template was missing, said once at start
    label->SetText(PopupText(score));
    if (engine::RectTransform* rect = label->Rect())
        rect->SetWorldPosition({defPos.x + offset, defPos.y});
    if (auto* player = label->GetObject().GetComponent<engine::AnimationPlayer>()) player->Play();
    // Alpha is not set here: the next Fade makes the label opaque, provided the timer is still
    // above 0 after that frame's step.
    timer = lifeTime;
    fading = true;
    if (PrefsManager::sound() == 1) PlayNearMissSound();
}

void Krel_UIDynamicScoreDisplayer::LiftVisiblePopups() {
    for (const engine::Ref<engine::Text>& label : scoreTexts) {
        engine::RectTransform* rect = label ? label->Rect() : nullptr;
        // Labels faded out are skipped; they get a fresh position when their slot comes round.
        if (!rect || label->Alpha() <= invisibleAlpha) continue;
        rect->SetWorldPosition(rect->WorldPosition() + glm::vec2(0.0f, stackStep));
    }
}

void Krel_UIDynamicScoreDisplayer::StockNearMissSounds() {
    // Called at start and again before every play, so this check keeps the voices from being
    // stocked twice.
    if (nearMissSounds.Size() > 0) return;
    const Krel_DunewickProperties* props = Krel_DunewickProperties::Instance();
    nearMissSounds.Stock(GetObject(),
                         {.audioName = props ? props->nearMissAudioClip : std::string("near_miss")},
                         nearMissVoices);
}

void Krel_UIDynamicScoreDisplayer::PlayNearMissSound() {
    StockNearMissSounds();
    engine::AudioSource* source = nearMissSounds.Play(nearMissClip);
    nearMissSound = engine::Ref<engine::AudioSource>(source);
    // Lets the sound play on while the audio listener is paused.
    if (source) source->SetIgnoreListenerPause(true);
}

// ---- fade ----

void Krel_UIDynamicScoreDisplayer::Fade() {
    if (!fading) return;  // every label faded out: nothing to do until the next popup
    const float dt = engine::Time::DeltaTime();
    if (timer > 0) timer -= dt;
    timer = std::clamp(timer, 0.0f, lifeTime);
    // At 0.016 s a frame, 0.16 of the alpha goes and 0.84 stays. The clamp matters for frames of
    // 0.1 s or longer, where the factor would otherwise turn negative; they clear a label at once.
    const float keep = 1.0f - std::clamp(dt * fadeRate, 0.0f, 1.0f);
    float brightest = 0;
    for (int i = 0; i < poolSize; ++i) {
        if (engine::Text* label = scoreTexts[i].Get()) {
            label->SetAlpha(label->Alpha() * keep);
            brightest = std::max(brightest, label->Alpha());
        }
        if (engine::Image* icon = coinIcons[i].Get()) icon->SetAlpha(icon->Alpha() * keep);
    }
    if (timer <= 0) {
        // Alpha shrinks by a factor and may not reach exactly 0, so a threshold ends the work. At
        // 0.84 a frame, a full label drops below 1e-4 after 53 frames, about 0.85 s.
        fading = brightest > invisibleAlpha;
        return;
    }
    // The loop above dimmed the newest popup along with the others; this restores it while its
    // time lasts.
    if (engine::Text* label = scoreTexts[index].Get()) label->SetAlpha(1.0f);
    if (engine::Image* icon = coinIcons[index].Get()) icon->SetAlpha(1.0f);
}

}  // namespace game
