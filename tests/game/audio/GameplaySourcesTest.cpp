// The sound sources the gameplay scene's parts make for themselves: the rider's horn and every
// traffic car's engine, each on its own object under its owner's "All Audio Sources".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/audio/GameClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/Harness.h"
#include "game/core/PrefsManager.h"
#include "game/traffic/Krel_PlayerHandler.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace game {
namespace {

using content::GameClip;

// The values that differ between the horn and the engines. Doppler 0.5, a spatial blend of 1 and
// looping are common to both, so ExpectMadeByTheHelper holds them as constants.
struct Expected {
    const char* name;
    float minDistance, maxDistance, volume, pitch;
    GameClip clip;
};

// Climbs from the source's object to the container and on to the owner, which is compared by
// address so that another object of the same name would not pass. A failed ASSERT leaves this
// helper only; the calling test goes on.
void ExpectMadeByTheHelper(const engine::AudioSource& source, const engine::SceneObject& owner,
                           const Expected& e) {
    const engine::SceneObject& object = source.GetObject();
    EXPECT_EQ(object.Name(), e.name);
    ASSERT_NE(object.Parent(), nullptr);
    EXPECT_EQ(object.Parent()->Name(), "All Audio Sources");
    EXPECT_EQ(object.Parent()->Parent(), &owner);
    EXPECT_FLOAT_EQ(source.MinDistance(), e.minDistance);
    EXPECT_FLOAT_EQ(source.MaxDistance(), e.maxDistance);
    EXPECT_FLOAT_EQ(source.Volume(), e.volume);
    EXPECT_FLOAT_EQ(source.Pitch(), e.pitch);
    EXPECT_FLOAT_EQ(source.DopplerLevel(), 0.5f);
    EXPECT_FLOAT_EQ(source.SpatialBlend(), 1.0f);
    EXPECT_TRUE(source.Loop());
    ASSERT_TRUE(source.Clip());
    EXPECT_EQ(source.Clip()->Name(), content::GameClips::Name(e.clip));
}

TEST(GameplaySources, TheRidersHornAndEveryTrafficEngineComeFromTheSourceHelper) {
    // A fixed seed keeps the traffic repeatable, which matters because the last two checks need
    // cars both on the road and off it.
    engine::Harness h({.seed = 2, .registerScenes = content::RegisterScenes});
    PrefsManager::currentMode(1);
    ASSERT_TRUE(h.LoadScene(2));
    h.StepFrames(3);
    auto* rider = h.Find<Krel_PlayerHandler>();
    auto* pool = Krel_TrafficPooling::Instance();
    ASSERT_TRUE(rider && pool);

    ASSERT_TRUE(rider->hornSource);
    {
        SCOPED_TRACE("rider's horn");
        ExpectMadeByTheHelper(*rider->hornSource, rider->GetObject(),
                              {"Horn", 10.0f, 100.0f, 1.0f, 1.0f, GameClip::Horn1});
        EXPECT_FALSE(rider->hornSource->IsPlaying()) << "made, never started by the rider";
        // The plain address is kept for comparison: a second horn made on enabling would show up
        // as a different address or as a second child of the container.
        const engine::AudioSource* horn = rider->hornSource.Get();
        rider->SetEnabled(false);
        rider->SetEnabled(true);
        EXPECT_EQ(rider->hornSource.Get(), horn) << "enabled again, the rider keeps its one horn";
        EXPECT_EQ(horn->GetObject().Parent()->ChildCount(), 1u);
    }
    int idle = 0, driving = 0;
    // Cars waiting in the pool are visited too: they must already have their source, even though
    // it is silent.
    for (const auto& ref : pool->_trafficCars) {
        const Krel_TrafficCar& car = *ref;
        SCOPED_TRACE(car.GetObject().Name());
        ASSERT_TRUE(car.GetEngineSoundSource());
        ExpectMadeByTheHelper(*car.GetEngineSoundSource(), car.GetObject(),
                              {"Engine Sound", 2.0f, 5.0f, 1.0f, 1.5f, GameClip::TrafficEngine});
        const bool onTheRoad = car.GetObject().ActiveSelf();
        EXPECT_EQ(car.GetEngineSoundSource()->IsPlaying(), onTheRoad) << "idle cars are silent";
        ++(onTheRoad ? driving : idle);
    }
    // Both counts must be above zero, or one side of the playing check would have passed without
    // being tried.
    EXPECT_GT(driving, 0);
    EXPECT_GT(idle, 0);
}
}  // namespace
}  // namespace game
