#pragma once
// A named, keyframed animation of an object tree: tracks of local position, scale, alpha and the
// active flag, each bound to the player's object or to a descendant by a path of child names.
//
//   AnimationClip clip("ControlsShowAnim");
//   clip.AddTrack("Left", AnimProperty::PositionX, {{0.0f, -200.0f}, {0.4f, 90.0f}});
//   clip.AddTrack("", AnimProperty::Alpha, {{0.0f, 0.0f}, {0.4f, 1.0f}});
//   clip.AddTrack("Gas", AnimProperty::Active, {{0.0f, 1.0f}});
//
// Position means the anchored position for interface elements (with a RectTransform) and the
// Transform's local position otherwise. Alpha goes to the object's CanvasGroup when it has one,
// otherwise to every Graphic on it. Active tracks hold each key's value until the next key
// (above 0.5 is on); the other properties blend between keys as each key's interpolation says.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

enum class AnimProperty {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Scale,
    Alpha,
    Active
};

/// How the value moves from this key to the next.
enum class KeyInterp { Linear, Smooth, Step };

struct Keyframe {
    float time = 0;  ///< seconds from the clip's start
    float value = 0;
    KeyInterp interp = KeyInterp::Linear;
};

struct AnimationTrack {
    std::string path;  ///< child names separated by '/', empty for the player's own object
    AnimProperty property = AnimProperty::PositionX;
    std::vector<Keyframe> keys;  ///< in increasing time

    /// The value at `time`: the first key's value before it, the last key's after it.
    float Evaluate(float time) const;
};

/// A call at a moment of the clip (for a sound cue, say); fired once as playback passes it.
struct AnimationEvent {
    float time = 0;
    std::function<void()> call;
};

class AnimationClip {
  public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    /// Seconds; the latest key or event unless set.
    float Length() const;
    void SetLength(float seconds) { length = seconds; }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }

    /// Adds a track; keys are sorted by time.
    AnimationClip& AddTrack(std::string path, AnimProperty property, std::vector<Keyframe> keys);
    AnimationClip& AddEvent(float time, std::function<void()> call);

    const std::vector<AnimationTrack>& Tracks() const { return tracks; }
    const std::vector<AnimationEvent>& Events() const { return events; }

    /// Applies every track at `time` to the tree under `root`. Tracks whose path names no
    /// object are skipped (AnimationPlayer reports them once when it binds the clip).
    void Sample(SceneObject& root, float time) const;
    /// Applies one track's value to one object.
    static void Apply(SceneObject& target, AnimProperty property, float value);

  private:
    std::string name;
    float length = -1;  // < 0: derived
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

}  // namespace engine
