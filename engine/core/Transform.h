#pragma once
// Placement of a scene object: local position, rotation and scale relative to the parent, with
// world values derived. Axes: x right, y up, z forward; angles in degrees; a positive turn about y
// turns forward towards right.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner(owner) {}

    SceneObject& GetObject() const { return owner; }
    /// The parent's transform, or nullptr for a root.
    Transform* Parent() const { return parent; }

    glm::vec3 LocalPosition() const { return localPosition; }
    glm::quat LocalRotation() const { return localRotation; }
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    /// Euler angles in degrees, each in [0, 360), applied z, then x, then y.
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 EulerAngles() const;
    /// World scale, ignoring any rotation between the levels.
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    void Translate(const glm::vec3& delta, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    /// Increases whenever this transform or an ancestor moves, by one for each such move; lets
    /// caches (physics, sound) skip unchanged objects. Walks up to the root.
    uint64_t Version() const {
        uint64_t version = ownMoves;
        for (const Transform* t = parent; t; t = t->parent) version += t->ownMoves;
        return version;
    }

    /// Marks this transform and every descendant as moved.
    void MarkDirty();
    /// Call at once after the object was given another parent (or none), with Version() as it
    /// read before: marks the subtree moved and keeps every version in it growing.
    void ParentChanged(uint64_t versionBefore);
    /// Grows whenever any transform of the process moves; a cache of many objects that saw it
    /// unchanged knows that none of them moved.
    static uint64_t MoveCount() { return moveCount; }

private:
  friend class SceneObject;  // keeps `parent` the transform of the object's parent

  /// The local values that put this transform at world position `p` / rotation `q`.
  glm::vec3 LocalPositionOf(const glm::vec3& p) const;
  glm::quat LocalRotationOf(const glm::quat& q) const;
  /// Flags the cached matrices of this transform and its descendants for rebuilding.
  void MarkMatricesStale();

  SceneObject& owner;
  // Side by side, so that summing a version reads one cache line a level.
  Transform* parent = nullptr;
  // Moves of this transform itself; a version is the sum of these up the chain, so marking a
  // subtree moved is one increment. Unsigned wrap-around is fine: versions are only compared.
  uint64_t ownMoves = 0;
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
  mutable glm::mat4 worldMatrix{1.0f};
  mutable bool worldDirty = true;
  mutable glm::mat4 inverseMatrix{1.0f};
  mutable bool inverseDirty = true;
  static inline uint64_t moveCount = 0;  // compared only, so never reset
};

/// Rotation from euler degrees, z first, then x, then y (the order of Transform's angles).
glm::quat EulerToQuat(const glm::vec3& degrees);
/// Euler degrees in [0, 360) of a rotation, the inverse of EulerToQuat.
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
