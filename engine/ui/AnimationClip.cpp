/*
 * Works out the value of each keyframed track at a given moment and writes it into an object tree.
 * Sample finds a track's object by path, gets the value from Evaluate and passes it to Apply,
 * which chooses the component to write. Evaluate uses a binary search, so it depends on the time
 * order that AddTrack establishes. No playback time is kept here; the caller supplies it.
 */
#include "engine/ui/AnimationClip.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    // Past this check the time lies strictly between the first and last key, so the search below
    // has a key on both sides.
    if (time >= keys.back().time) return keys.back().value;
    // the last key at or before `time`
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    if (a.interp == KeyInterp::Step || property == AnimProperty::Active) return a.value;
    // The divisor is above zero because a.time <= time < b.time. Linear keys of -200 at 0 s and 90
    // at 0.4 s give t = 0.25 at 0.1 s, hence -127.5.
    float t = (time - a.time) / (b.time - a.time);
    // Slows down near both keys: 0.25 becomes 0.15625, while 0.5 stays 0.5.
    if (a.interp == KeyInterp::Smooth) t = t * t * (3.0f - 2.0f * t);
    return a.value + (b.value - a.value) * t;
}

float AnimationClip::Length() const {
    // Zero counts as a set length; only a negative one is derived from keys and events.
    if (length >= 0) return length;
    float end = 0;
    for (const auto& track : tracks)
        if (!track.keys.empty()) end = std::max(end, track.keys.back().time);
    for (const auto& e : events) end = std::max(end, e.time);
    return end;
}

AnimationClip& AnimationClip::AddTrack(std::string path, AnimProperty property,
                                       std::vector<Keyframe> keys) {
    // A stable sort keeps the given order of keys that share a time, so such a pair between other
    // keys makes a jump to the later one.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void()> call) {
    events.push_back({time, std::move(call)});
    std::stable_sort(
        events.begin(), events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return *this;
}

void AnimationClip::Sample(SceneObject& root, float time) const {
    for (const auto& track : tracks) {
        SceneObject* target = track.path.empty() ? &root : root.FindChild(track.path);
        if (target) Apply(*target, track.property, track.Evaluate(time));
    }
}

namespace {

void SetPositionAxis(SceneObject& target, int axis, float value) {
    // Only x and y go to the anchored position; z is written to the Transform even for interface
    // elements.
    if (auto* rect = target.GetComponent<RectTransform>(); rect && axis < 2) {
        rect->anchoredPosition[axis] = value;
        return;
    }
    Transform& t = target.GetTransform();
    glm::vec3 p = t.LocalPosition();
    p[axis] = value;
    t.SetLocalPosition(p);
}

void SetScaleAxis(SceneObject& target, int axis, float value) {
    Transform& t = target.GetTransform();
    glm::vec3 s = t.LocalScale();
    // A negative axis stands for all three axes at once.
    if (axis < 0)
        s = glm::vec3(value);
    else
        s[axis] = value;
    t.SetLocalScale(s);
}

void SetAlpha(SceneObject& target, float value) {
    if (auto* group = target.GetComponent<CanvasGroup>()) {
        group->SetAlpha(value);
        return;
    }
    for (Graphic* g : target.GetComponents<Graphic>()) g->SetAlpha(value);
}

}  // namespace

void AnimationClip::Apply(SceneObject& target, AnimProperty property, float value) {
    switch (property) {
        case AnimProperty::PositionX:
            SetPositionAxis(target, 0, value);
            break;
        case AnimProperty::PositionY:
            SetPositionAxis(target, 1, value);
            break;
        case AnimProperty::PositionZ:
            SetPositionAxis(target, 2, value);
            break;
        case AnimProperty::ScaleX:
            SetScaleAxis(target, 0, value);
            break;
        case AnimProperty::ScaleY:
            SetScaleAxis(target, 1, value);
            break;
        case AnimProperty::ScaleZ:
            SetScaleAxis(target, 2, value);
            break;
        case AnimProperty::Scale:
            SetScaleAxis(target, -1, value);
            break;
        case AnimProperty::Alpha:
            SetAlpha(target, value);
            break;
        case AnimProperty::Active:
            // Sampling repeats during playback, so SetActive is called only when the flag really
            // changes.
            if (target.ActiveSelf() != (value > 0.5f)) target.SetActive(value > 0.5f);
            break;
    }
}

}  // namespace engine
