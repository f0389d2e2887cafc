/*
 * Checks a pool of one-shot sound sources on a harness whose null audio backend logs the starts it
 * is asked for, so a test counts sounds instead of hearing them. The fixture stocks two
 * switched-off objects under an owner; Play switches one on, and stepping the harness lets its
 * clip run out and frees it. Tests therefore alternate between playing and stepping time, and tell
 * a free object from a busy one by whether it is switched on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bench/support/HeapCounter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/audio/OneShotSoundPool.h"

namespace game {
namespace {

using engine::AudioSource;

// Makes a clip of `seconds` at 1000 samples a second: 0.5 s gives 500 samples. The level is
// constant, since the tests look at starts and lengths, not at the waveform.
engine::ClipPtr Clip(float seconds) {
    return engine::AudioClip::FromFloat("whoosh", std::vector<float>(size_t(seconds * 1000), 0.1f),
                                        1000);
}

// Member order matters: the owner is created in the harness's world, so the harness comes first.
// Being declared first it is also destroyed last, so the world outlives the pool.
class OneShotSoundPoolTest : public ::testing::Test {
  protected:
    OneShotSoundPoolTest() {
        owner.GetTransform().SetPosition({2, 0, 40});
        pool.Stock(owner, {.audioName = "near_miss"}, 2);
        Out().SetRecording(true);
    }
    engine::NullAudioBackend& Out() {
        return static_cast<engine::NullAudioBackend&>(h.GetAudio().Backend());
    }
    int Starts() { return static_cast<int>(Out().Log().size()); }
    static bool Sounding(const AudioSource* s) { return s->GetObject().ActiveSelf(); }

    engine::Harness h{{.frameStep = 0.01f}};
    engine::SceneObject& owner = h.GetWorld().CreateObject("popups");
    engine::ClipPtr clip = Clip(0.5f);
    OneShotSoundPool pool;
};

TEST_F(OneShotSoundPoolTest, StockedObjectsWaitSwitchedOffAndPlayOnceAtTheOwnersPlace) {
    engine::SceneObject* container = owner.FindChild("All Audio Sources");
    ASSERT_TRUE(container);
    ASSERT_EQ(container->ChildCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(container->Child(i)->Name(), "near_miss");
        EXPECT_FALSE(container->Child(i)->ActiveSelf()) << "silent until asked";
    }
    EXPECT_EQ(Starts(), 0);

    AudioSource* s = pool.Play(clip);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetObject().Parent(), container);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FALSE(s->Loop());
    EXPECT_EQ(s->SpatialBlend(), 0.0f) << "both distances 0: flat";
    EXPECT_EQ(s->DopplerLevel(), 0.5f);
    EXPECT_LT(glm::distance(s->GetTransform().Position(), owner.GetTransform().Position()), 1e-4f);
    EXPECT_EQ(Starts(), 1) << "one start, not one for enabling and one for playing";
}

TEST_F(OneShotSoundPoolTest, AFinishedObjectIsReusedAndASoundingOneIsNot) {
    AudioSource* first = pool.Play(clip);
    h.StepSeconds(0.2);
    AudioSource* second = pool.Play(clip);
    EXPECT_NE(second, first) << "the first still sounds";

    // The 0.5 s clip has run for 0.2 s, which leaves 0.3 s; the tolerance of 0.02 s is two frames
    // of 0.01 s.
    const double start = engine::Time::GameTime();
    ASSERT_TRUE(h.StepUntil([&] { return !Sounding(first); }));
    EXPECT_NEAR(engine::Time::GameTime() - start, 0.3, 0.02) << "switched off as its clip ends";
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(Sounding(second));

    EXPECT_EQ(pool.Play(clip), first);
    EXPECT_EQ(pool.Size(), 2u);
    EXPECT_TRUE(first->IsPlaying()) << "from the start again";
    EXPECT_EQ(Starts(), 3);
}

TEST_F(OneShotSoundPoolTest, WhenEveryObjectSoundsOneMoreIsMadeAndKept) {
    std::vector<AudioSource*> played;
    for (int i = 0; i < 3; ++i) played.push_back(pool.Play(clip));
    EXPECT_EQ(pool.Size(), 3u);
    EXPECT_NE(played[2], played[0]);
    EXPECT_NE(played[2], played[1]);
    for (AudioSource* s : played) EXPECT_TRUE(s->IsPlaying());

    // Longer than the 0.5 s clip, so all three objects are off again and the next sound needs no
    // fourth.
    h.StepSeconds(0.6);
    for (AudioSource* s : played) EXPECT_FALSE(Sounding(s));
    pool.Play(clip);
    EXPECT_EQ(pool.Size(), 3u) << "a quick run of sounds grows the pool once";
}

TEST_F(OneShotSoundPoolTest, WithoutAClipTheObjectIsFreeAgainWithTheNextTimedCalls) {
    AudioSource* s = pool.Play(nullptr);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->IsPlaying());
    h.StepFrames(1);
    EXPECT_FALSE(Sounding(s));
    EXPECT_EQ(Starts(), 0);
}

TEST_F(OneShotSoundPoolTest, ReplayingFromAStockedPoolTakesNoHeapBlock) {
    if (!bench::HeapCounter::Counting()) GTEST_SKIP() << "no allocation counter in this build";
    pool.Play(clip);  // the first start makes the voice and the timed call's room
    h.StepSeconds(0.6);
    // A logged start adds an entry, whose storage could be counted as the pool's, so the starts
    // are kept out of the log while allocations are counted.
    Out().SetRecording(false);
    const uint64_t before = bench::HeapCounter::Allocations();
    for (int i = 0; i < 5; ++i) {
        pool.Play(clip);
        h.StepSeconds(0.6);
    }
    EXPECT_EQ(bench::HeapCounter::Allocations() - before, 0u);
}

TEST_F(OneShotSoundPoolTest, APoolWhoseOwnerIsGonePlaysNothing) {
    h.GetWorld().Destroy(owner);
    h.StepFrames(1);
    EXPECT_EQ(pool.Play(clip), nullptr);
    EXPECT_EQ(Starts(), 0);
}

}  // namespace
}  // namespace game
