#include "engine/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

// translate * rotate * scale written out: the rotation's columns scaled, the position last. It
// gives the values of the three matrix products at a fraction of their cost (a zero in the
// rotation columns may differ in sign, which no product notices); the + 0.0f turns a -0
// coordinate into the +0 those products make of it, as positions are written out as they stand.
glm::mat4 LocalMatrix(const glm::vec3& position, const glm::quat& rotation,
                      const glm::vec3& scale) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    return {glm::vec4(r[0] * scale.x, 0.0f), glm::vec4(r[1] * scale.y, 0.0f),
            glm::vec4(r[2] * scale.z, 0.0f), glm::vec4(position + 0.0f, 1.0f)};
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row]
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::MarkDirty() {
    ++ownMoves;
    ++moveCount;
    MarkMatricesStale();
}

void Transform::ParentChanged(uint64_t versionBefore) {
    ownMoves += versionBefore - Version();
    MarkDirty();
}

void Transform::MarkMatricesStale() {
    // A matrix is rebuilt from its parent's, so a stale one has only stale ones below it, and
    // a subtree marked again before anything was read (a body placed several times a frame)
    // costs nothing.
    if (worldDirty) return;
    worldDirty = true;
    inverseDirty = true;
    for (size_t i = 0; i < owner.ChildCount(); ++i)
        owner.Child(i)->GetTransform().MarkMatricesStale();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale = s;
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

const glm::mat4& Transform::LocalToWorld() const {
    if (worldDirty) {
        const glm::mat4 local = LocalMatrix(localPosition, localRotation, localScale);
        worldMatrix = parent ? parent->LocalToWorld() * local : local;
        worldDirty = false;
    }
    return worldMatrix;
}

glm::mat4 Transform::WorldToLocal() const {
    // parents are asked for it whenever a child is placed in world space, and most never move
    if (inverseDirty) {
        inverseMatrix = glm::inverse(LocalToWorld());
        inverseDirty = false;
    }
    return inverseMatrix;
}

glm::vec3 Transform::Position() const {
    if (!worldDirty) return glm::vec3(worldMatrix[3]);
    // Most objects asked for a place (sound sources, roots, probes) are never drawn: their own
    // matrix is not built for it. The sums are those of the matrix product, in its order, so the
    // place is exactly the one the matrix would hold.
    const glm::vec3 p = localPosition + 0.0f;
    if (!parent) return p;
    const glm::mat4& m = parent->LocalToWorld();
    return glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y + glm::vec3(m[2]) * p.z +
           glm::vec3(m[3]) * 1.0f;
}

glm::quat Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}

glm::vec3 Transform::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition = LocalPositionOf(p);
    MarkDirty();
}

void Transform::SetRotation(const glm::quat& q) {
    localRotation = LocalRotationOf(q);
    MarkDirty();
}

glm::vec3 Transform::LocalPositionOf(const glm::vec3& p) const {
    return parent ? glm::vec3(parent->WorldToLocal() * glm::vec4(p, 1.0f)) : p;
}

glm::quat Transform::LocalRotationOf(const glm::quat& q) const {
    return glm::normalize(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // one pass over the subtree: every body is placed so after each physics step
    localRotation = LocalRotationOf(q);
    localPosition = LocalPositionOf(p);
    MarkDirty();
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetPosition(Position() + TransformDirection(delta));
    else
        SetPosition(Position() + delta);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat r = EulerToQuat(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation * r);
    else
        SetRotation(r * Rotation());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

}  // namespace engine
