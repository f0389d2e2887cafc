#pragma once
// What the interface lays over the whole 3D view, as one operation on every colour of it: a
// colour c of the view becomes add + keep * c. Full-screen plain colours (a crash's wash, a
// panel's dim, a menu's backdrop) composite to this, so the 3D pass can apply them as it draws
// instead of the interface blending a whole screen of fragments over it. keep 0 hides the view.

#include <glm/glm.hpp>

namespace engine {

struct ViewTint {
    glm::vec3 add{0.0f};
    float keep = 1.0f;

    /// The colour `c` of the view as it shows under the interface.
    glm::vec3 Apply(glm::vec3 c) const { return add + keep * c; }
    /// Nothing of the view shows: the screen under the interface is `add`.
    bool Hides() const { return keep <= 0.0f; }
    /// Then `color` (alpha: how much of it covers) is laid over what this one already shows.
    void LayOver(glm::vec4 color) {
        add = glm::vec3(color) * color.w + (1.0f - color.w) * add;
        keep *= 1.0f - color.w;
    }
    /// This one is laid under `above`: the result is `above` applied to what this one shows.
    void LayUnder(const ViewTint& above) {
        add = above.add + above.keep * add;
        keep *= above.keep;
    }
    bool operator==(const ViewTint&) const = default;
};

}  // namespace engine
