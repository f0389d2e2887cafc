/*
 * Exercises the helper that makes audio sources and their filters at run time. The fixture gives
 * each test a new harness and one owner object; the tests call the helper and inspect the returned
 * source, the object it sits on and the container between that object and the owner. Simulated
 * time is stepped only where a source has to disappear by itself.
 */
#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "game/audio/Krel_CreateAudioSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using engine::AudioSource;

// At 1000 samples a second the sample count equals the length in milliseconds: Clip(0.5f) holds
// 500 samples and lasts half a second.
engine::ClipPtr Clip(float seconds) {
    return engine::AudioClip::FromFloat("clip", std::vector<float>(size_t(seconds * 1000), 0.1f), 1000);
}

class CreateAudioSourceTest : public ::testing::Test {
protected:
    engine::Harness h{{.frameStep = 0.01f}};
    // Must stay below h: members are initialised in order of declaration, and MakeOwner already
    // uses the harness's world.
    engine::SceneObject& owner = MakeOwner();

    engine::SceneObject& MakeOwner() {
        engine::SceneObject& o = h.GetWorld().CreateObject("car");
        // Away from the origin and turned by 90 degrees, so a source left at a default place or
        // direction would be noticed.
        o.GetTransform().SetPosition({4, 0, 30});
        o.GetTransform().SetEulerAngles({0, 90, 0});
        return o;
    }
};

TEST_F(CreateAudioSourceTest, BothDistancesZeroMakeAFlatSourceAnythingElseA3DOne) {
    struct Case {
        float minDistance, maxDistance, blend;
    };
    // One distance above zero is enough for a blend of 1. Even 2 .. 0, with the minimum above the
    // maximum, is stored as given.
    for (Case c : {Case{0, 0, 0}, Case{0, 30, 1}, Case{2, 0, 1}, Case{1, 60, 1}}) {
        SCOPED_TRACE(testing::Message() << c.minDistance << " .. " << c.maxDistance);
        AudioSource* s = Krel_CreateAudioSource::NewAudioSource(owner, "engine", c.minDistance,
                                                                c.maxDistance, 0.7f, Clip(1), true,
                                                                false, false);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->SpatialBlend(), c.blend);
        EXPECT_EQ(s->MinDistance(), c.minDistance);
        EXPECT_EQ(s->MaxDistance(), c.maxDistance);
        EXPECT_EQ(s->DopplerLevel(), 0.5f);
        EXPECT_EQ(s->Volume(), 0.7f);
        EXPECT_TRUE(s->Loop());
        EXPECT_FALSE(s->IsPlaying());
        EXPECT_FALSE(s->PlayOnEnable());
    }
}

TEST_F(CreateAudioSourceTest, SourcesGatherUnderOneContainerAtTheOwnersPlace) {
    auto* horn = Krel_CreateAudioSource::NewAudioSource(owner, "horn", 1, 50, 1, Clip(1), false,
                                                        false, false);
    auto* engine = Krel_CreateAudioSource::NewAudioSource(owner, "engine", 1, 50, 1, Clip(1), true,
                                                          true, false);
    engine::SceneObject* container = owner.FindChild("All Audio Sources");
    ASSERT_TRUE(container);
    // The second call reuses the container that the first one made: one child under the owner, two
    // under the container.
    EXPECT_EQ(owner.ChildCount(), 1u);
    EXPECT_EQ(container->ChildCount(), 2u);
    EXPECT_EQ(horn->GetObject().Parent(), container);
    EXPECT_EQ(engine->GetObject().Name(), "engine");
    EXPECT_LT(glm::distance(engine->GetTransform().Position(), owner.GetTransform().Position()), 1e-4f);
    EXPECT_LT(glm::distance(engine->GetTransform().Forward(), owner.GetTransform().Forward()), 1e-4f);
    EXPECT_TRUE(engine->IsPlaying());
    EXPECT_TRUE(engine->PlayOnEnable());

    // Moved after the sources were made, so a position merely copied at creation would now be
    // wrong.
    owner.GetTransform().SetPosition({-4, 0, 80});
    EXPECT_LT(glm::distance(engine->GetTransform().Position(), owner.GetTransform().Position()), 1e-4f)
        << "it rides along with its owner";
}

TEST_F(CreateAudioSourceTest, AFinishedSourceIsDestroyedAfterItsClipOrAtOnceWithoutOne) {
    // Held by Ref because it tests false once the source is destroyed; a plain pointer could not
    // tell.
    engine::Ref<AudioSource> timed = Krel_CreateAudioSource::NewAudioSource(
        owner, "popup", 0, 0, 1, Clip(0.5f), false, true, true);
    engine::Ref<AudioSource> empty =
        Krel_CreateAudioSource::NewAudioSource(owner, "nothing", 0, 0, 1, nullptr, false, true, true);
    h.StepFrames(1);
    EXPECT_FALSE(empty);
    // Read one frame of 0.01 s after the source was made, so about 0.49 s of the clip may be left.
    // The tolerance of 0.02 s covers this.
    double start = engine::Time::GameTime();
    ASSERT_TRUE(h.StepUntil([&] { return !timed; }));
    EXPECT_NEAR(engine::Time::GameTime() - start, 0.5, 0.02);
}

TEST_F(CreateAudioSourceTest, FiltersGoOnTheSourcesObjectAndNeedASource) {
    auto group = std::make_shared<engine::AudioMixerGroup>("traffic");
    AudioSource* s = Krel_CreateAudioSource::NewAudioSource(group, owner, "siren", 1, 40, 1,
                                                            Clip(1), true, false, false);
    EXPECT_EQ(s->OutputGroup(), group);
    auto* high = Krel_CreateAudioSource::NewHighPassFilter(s, 800, 3);
    auto* low = Krel_CreateAudioSource::NewLowPassFilter(s, 2500);
    ASSERT_TRUE(high && low);
    // Compared by address: the filter has to be on the source's own object, not on the container
    // or the owner.
    EXPECT_EQ(&high->GetObject(), &s->GetObject());
    EXPECT_EQ(high->CutoffFrequency(), 800.0f);
    EXPECT_EQ(high->ResonanceQ(), 3.0f);
    EXPECT_EQ(low->CutoffFrequency(), 2500.0f);
    // Without a source there is no object to carry a filter, so the helper hands back null and
    // callers must expect that.
    EXPECT_EQ(Krel_CreateAudioSource::NewHighPassFilter(nullptr, 800, 3), nullptr);
    EXPECT_EQ(Krel_CreateAudioSource::NewLowPassFilter(nullptr, 2500), nullptr);
}

}  // namespace
}  // namespace game
