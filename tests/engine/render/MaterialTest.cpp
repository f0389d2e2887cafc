/*
 * Sets colours by property name and reads them back through both the named accessors and GetColor,
 * then asks for a name that was not set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/testing/LogCapture.h"

using namespace engine;

TEST(Material, NamedColoursReachTheirFields) {
    Material m("car");
    const glm::vec4 red(1, 0, 0, 1), glow(2, 1, 0, 1), tint(0, 1, 0, 0.5f);
    m.SetColor("_Color", red);
    EXPECT_EQ(m.BaseColor(), red);
    m.SetColor("_BaseColor", tint);
    // Written as _BaseColor and read as _Color: the two names must stay one stored colour.
    EXPECT_EQ(m.GetColor("_Color"), tint);
    m.SetColor("_EmissionColor", glow);
    EXPECT_EQ(m.EmissionColor(), glow);
    m.SetColor("_RimColor", red);
    EXPECT_TRUE(m.HasProperty("_RimColor"));
    EXPECT_EQ(m.GetColor("_RimColor"), red);
    m.SetColor("_RimColor", glow);
    EXPECT_EQ(m.GetColor("_RimColor"), glow);
}

TEST(Material, UnknownPropertyReadsBlackAndSaysSo) {
    LogCapture log;
    Material m("road");
    // One message is allowed for both calls together, so asking HasProperty must not log.
    EXPECT_FALSE(m.HasProperty("_Nothing"));
    EXPECT_EQ(m.GetColor("_Nothing"), glm::vec4(0.0f));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].category, "render");
    EXPECT_NE(log.Messages()[0].text.find("Material 'road' has no colour property '_Nothing'"),
              std::string::npos);
}
