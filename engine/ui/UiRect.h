#pragma once
// An axis-aligned rectangle of the interface, in canvas units (y up, origin at the lower left).

#include <glm/glm.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    /// Edges count as inside, so a point on a shared edge hits the later (topmost) element.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    /// The overlap of two rectangles; empty (size 0 or less) when they do not meet.
    UiRect Intersect(const UiRect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
    bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
};

/// Maps a point of an element's own frame (origin at its pivot) to canvas units: offset + scale *
/// p. Interface elements never rotate, so a scale and an offset are the whole transform.
struct UiMapping {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};

    glm::vec2 Apply(glm::vec2 p) const { return offset + scale * p; }
    glm::vec2 Inverse(glm::vec2 p) const { return (p - offset) / scale; }
    UiRect Apply(const UiRect& r) const {
        glm::vec2 a = Apply(r.min), b = Apply(r.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
};

}  // namespace engine
