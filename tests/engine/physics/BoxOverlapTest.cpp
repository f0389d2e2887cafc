/*
 * Checks whether two boxes, either of them possibly turned, count as touching within a tolerance.
 * One box of half size 1 at the origin meets a table of others, in both argument orders, because
 * the answer must not depend on which comes first.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BoxOverlap.h"

namespace engine {
namespace {

// The right-hand quaternion acts first, so the box is pitched about x and then yawed about y.
BoxOverlap::Box Box(glm::vec3 center, glm::vec3 half, float yawDegrees = 0,
                    float pitchDegrees = 0) {
    const glm::quat q = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
                        glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
    return {center, glm::mat3_cast(q), half};
}

TEST(BoxOverlapTest, SeparatesOnlyBoxesThatAreApartOnSomeAxis) {
    const BoxOverlap::Box unit = Box({0, 0, 0}, glm::vec3(1));
    struct Case {
        const char* name;
        BoxOverlap::Box other;
        bool touching;
    };
    // The tolerance is 1e-4: a gap of 0.00005 still touches, one of 0.001 does not. The diamond
    // reaches 1.414 towards the unit box, to 0.886 from x = 2.3 but only to 1.086 from 2.5.
    const Case cases[] = {
        {"overlapping", Box({1.5f, 0, 0}, glm::vec3(1)), true},
        {"one inside the other", Box({0.2f, 0, 0}, glm::vec3(0.1f)), true},
        {"faces touching", Box({2, 0, 0}, glm::vec3(1)), true},
        {"faces within the tolerance", Box({2.00005f, 0, 0}, glm::vec3(1)), true},
        {"a millimetre apart", Box({2.001f, 0, 0}, glm::vec3(1)), false},
        {"apart along z", Box({0, 0, -3}, glm::vec3(1)), false},
        // a diamond whose corner reaches to 1 + sqrt(2) along x
        {"turned, corner in", Box({2.3f, 0, 0}, glm::vec3(1), 45), true},
        {"turned, corner short", Box({2.5f, 0, 0}, glm::vec3(1), 45), false},
        // corner gaps that no face of either box separates: only an edge-against-edge axis does
        {"edges apart", Box({2.2f, 0, 2.2f}, glm::vec3(1), 45, 45), false},
        {"edges crossing", Box({1.6f, 0, 1.6f}, glm::vec3(1), 45, 45), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoxOverlap::Touching(unit, c.other, 1e-4f), c.touching) << c.name;
        EXPECT_EQ(BoxOverlap::Touching(c.other, unit, 1e-4f), c.touching) << c.name << ", swapped";
    }
}

}  // namespace
}  // namespace engine
