/*
 * Builds the shipped gameplay scene, takes one part out and expects the scene check to fail with a
 * single error naming the object and the part. The removal happens inside the build callback,
 * through the handler and registry handed to it, and the captured log carries the outcome back to
 * the tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/scenes/GameplayScene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "game/core/PlayerBikesHolder.h"
#include "game/core/ReferencesManager.h"
#include "game/flow/Krel_GamePlayHandler.h"

namespace game {
namespace {

// Builds the gameplay scene as shipped in a fresh headless world, then takes `takeOut`'s part out
// of it and checks it again; the scene errors logged.
std::vector<std::string> BuildAndCheck(
    const std::function<void(content::GameplaySceneParts&)>& takeOut) {
    engine::Harness h;
    // Has to exist before the build starts, so that errors logged during the build are captured
    // too.
    engine::LogCapture log;
    content::GameplayScene::Build(h.GetWorld(), [&](content::GameplaySceneParts& scene) {
        EXPECT_TRUE(log.Texts("scene", engine::LogLevel::Error).empty())
            << "the shipped scene has every part";
        // A std::function made from nullptr is empty and ends the callback here, so the errors
        // returned are those of the build alone.
        if (!takeOut) return;
        takeOut(scene);
        EXPECT_FALSE(content::GameplayScene::CheckParts(scene));
    });
    // Covers the build and the second check together; since the build is expected to log none, a
    // case's errors are those of the second check.
    return log.Texts("scene", engine::LogLevel::Error);
}

TEST(GameplaySceneCheck, TheShippedSceneHasEveryPart) {
    EXPECT_TRUE(BuildAndCheck(nullptr).empty());
}

TEST(GameplaySceneCheck, AMissingPartIsAnErrorNamingObjectAndPart) {
    using Parts = content::GameplaySceneParts;
    const struct {
        const char* name;
        std::function<void(Parts&)> takeOut;
        const char* mentions;
    } cases[] = {
        {"spawn point", [](Parts& s) { s.handler->spawnLocation.Reset(); },
         "GamePlayHandler has no spawnLocation"},
        {"main camera", [](Parts& s) { s.handler->mainCamera.Reset(); },
         "GamePlayHandler has no mainCamera"},
        {"bike templates",
         [](Parts& s) { s.registry->playerBikeHolder->playerBikesPrefabs.clear(); },
         "PlayerBikesHolder has no playerBikesPrefabs"},
        {"road", [](Parts& s) { s.registry->environmentManager.Reset(); },
         "ReferencesManager has no environmentManager"},
        {"traffic", [](Parts& s) { s.registry->trafficPoolingManager.Reset(); },
         "ReferencesManager has no trafficPoolingManager"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> errors = BuildAndCheck(c.takeOut);
        // One removed part must give one error, with no follow-on errors about other parts. This
        // also guards errors[0] below, and as an ASSERT it ends the whole test at the first case
        // that breaks it.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace game
