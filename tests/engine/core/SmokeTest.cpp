/*
 * Steps an empty world once and expects frame count one.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

TEST(World, StepsAFrame) {
    engine::World world;
    world.Step(1.0f / 60);
    EXPECT_EQ(world.GetTime().frameCount, 1u);
}
