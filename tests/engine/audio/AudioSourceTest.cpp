/*
 * Drives audio sources in a harness world and checks both what the source reports and what the
 * null backend was given for its voice. Starting, stopping and jumping are checked at once, while
 * changes of volume, filter or place are read back after a step, once they have been pushed to the
 * output. Time moves only with StepFrames, at 0.01 s a frame, so a count of frames reads as
 * hundredths of a second. Listener and mixer settings are shared by the sources, which is why some
 * tests change them while sources play.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/StreamQueue.h"
#include "engine/backends/null/NullAudioBackend.h"
#include "engine/core/Statics.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

// A clip of `seconds` of silence at 1000 Hz, so lengths are exact in frames of 1/100 s.
ClipPtr ClipOf(float seconds, std::string name = "clip") {
    // Ten samples make one frame of the fixture: 0.5 s is 500 samples, or 50 frames.
    return AudioClip::FromFloat(std::move(name), std::vector<float>(size_t(seconds * 1000), 0.0f),
                                1000);
}

class AudioSourceTest : public ::testing::Test {
  protected:
    Harness h{{.frameStep = 0.01f}};
    // Declared after h because it is taken from it. The cast is unchecked and holds only while the
    // harness runs on the null backend.
    NullAudioBackend& output = static_cast<NullAudioBackend&>(h.GetAudio().Backend());

    // Play-on-enable is switched off so that a test decides when the sound starts. The world owns
    // the source; the reference is good until its object is destroyed.
    AudioSource& MakeSource(ClipPtr clip, const glm::vec3& position = glm::vec3(0.0f)) {
        SceneObject& o = h.GetWorld().CreateObject("speaker");
        o.GetTransform().SetPosition(position);
        auto& s = o.AddComponent<AudioSource>();
        s.SetPlayOnEnable(false);
        s.SetClip(std::move(clip));
        return s;
    }
    // Returns a copy of what was last pushed, so a test has to call it again after each step to
    // see a change.
    VoiceParams Pushed(const AudioSource& s) const { return output.Params(s.Voice()); }
};

TEST_F(AudioSourceTest, PlayingEndsWithTheClipUnlessItLoops) {
    struct Case {
        const char* name;
        bool loop;
        float pitch;
        int framesPlaying;  // of 0.01 s; -1 = still playing after 3 s
    };
    const Case cases[] = {
        {"plain", false, 1.0f, 50},
        {"double speed", false, 2.0f, 25},
        {"looping", true, 1.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource& s = MakeSource(ClipOf(0.5f));
        s.SetLoop(c.loop);
        s.SetPitch(c.pitch);
        s.Play();
        int frames = 0;
        // The cap of 300 frames, 3 s, is what ends the looping case; the others leave when the
        // clip does: 0.5 s at pitch 2 lasts 0.25 s, or 25 frames.
        while (s.IsPlaying() && frames < 300) {
            h.StepFrames(1);
            ++frames;
        }
        if (c.framesPlaying < 0)
            EXPECT_EQ(frames, 300);
        else  // one frame of slack for the float sum of frame steps
            EXPECT_NEAR(frames, c.framesPlaying, 1);
        h.GetWorld().Destroy(s.GetObject());
    }
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndStopEndsBoth) {
    AudioSource& s = MakeSource(ClipOf(2.0f, "music"));
    s.Play();
    h.StepFrames(50);
    s.PlayOneShot(ClipOf(0.2f, "tap"), 0.5f);
    EXPECT_NEAR(s.Time(), 0.5f, 1e-3f) << "a one-shot must not restart the clip";
    // 30 frames are 0.3 s: past the end of the 0.2 s tap, but only 0.8 s into the 2 s clip, so the
    // voice must lose the one and keep the other.
    h.StepFrames(30);
    EXPECT_EQ(output.OneShotsPlaying(s.Voice()), 0) << "the one-shot ended after 0.2 s";
    EXPECT_TRUE(s.IsPlaying());
    s.PlayOneShot(ClipOf(1.0f, "tap"));
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.Time(), 0.0f);
}

TEST_F(AudioSourceTest, AVoiceThatFellSilentPlaysAgainAndAGoneOneLeavesTheOthersPlaying) {
    // the output moves on only the voices that play: one that went quiet must be moved on
    // again when something starts on it, and one taken away mid-play must drop out cleanly
    AudioSource& s = MakeSource(ClipOf(0.2f));
    AudioSource& gone = MakeSource(ClipOf(1.0f));
    s.Play();
    gone.Play();
    // 0.25 s is past the end of the first clip and well inside the second, so one voice is quiet
    // and the other still playing.
    h.StepFrames(25);
    ASSERT_FALSE(s.IsPlaying());
    s.PlayOneShot(ClipOf(0.1f, "tap"));
    h.StepFrames(5);
    EXPECT_EQ(output.OneShotsPlaying(s.Voice()), 1);
    // 11 frames since the tap began, one more than its 0.1 s, which leaves room for rounding in
    // the sum of the steps.
    h.StepFrames(6);
    EXPECT_EQ(output.OneShotsPlaying(s.Voice()), 0) << "a one-shot on a quiet voice ends too";
    // 36 frames into a clip of 100, so this voice is taken away while it sounds.
    h.GetWorld().Destroy(gone.GetObject());
    s.Play();
    h.StepFrames(10);
    EXPECT_NEAR(s.Time(), 0.1f, 1e-3f);
    // 21 frames in all, one past the clip's 0.2 s.
    h.StepFrames(11);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsTimeExceptForSourcesThatIgnoreIt) {
    AudioSource& held = MakeSource(ClipOf(1.0f));
    AudioSource& free = MakeSource(ClipOf(1.0f));
    free.SetIgnoreListenerPause(true);
    held.Play();
    free.Play();
    h.StepFrames(10);
    AudioListener::SetPause(true);
    // The held source stays at its 10 frames while the free one goes on to 30. After the pause the
    // held one carries on from 0.1 s to 0.2 s; it does not catch up on the time it missed.
    h.StepFrames(20);
    EXPECT_NEAR(held.Time(), 0.1f, 1e-3f);
    EXPECT_NEAR(free.Time(), 0.3f, 1e-3f);
    EXPECT_TRUE(held.IsPlaying()) << "a paused source still counts as playing";
    AudioListener::SetPause(false);
    h.StepFrames(10);
    EXPECT_NEAR(held.Time(), 0.2f, 1e-3f);
}

// A streamed clip of 2.5 blocks at a rate where one block lasts 1 s (100 frames). The output
// counts its blocks but never reads them, so it needs no cursor.
ClipPtr StreamedClipOf(std::string name = "stream") {
    constexpr int rate = int(StreamQueue::kBlockSamples);
    return AudioClip::Streamed(std::move(name), size_t(2.5 * rate), rate,
                               [](size_t) { return std::unique_ptr<AudioClipStream>(); });
}

TEST_F(AudioSourceTest, AStreamedClipKeepsAFewBlocksQueuedAndRefillsThemAsItPlays) {
    AudioSource& s = MakeSource(StreamedClipOf());
    s.SetLoop(true);
    s.Play();
    const StreamQueue* q = output.Stream(s.Voice());
    ASSERT_TRUE(q);
    EXPECT_EQ(q->QueuedBlocks(), StreamQueue::kBlocks);
    h.StepFrames(1050);  // 10.5 s: ten blocks played
    // The same queue must have served all the rounds: looping goes on in it and does not start a
    // new one.
    ASSERT_EQ(output.Stream(s.Voice()), q);
    EXPECT_EQ(q->QueuedBlocks(), StreamQueue::kBlocks) << "every played block is refilled";
    // The count covers every block since the queue began: the first fill, then one for each of the
    // ten played.
    EXPECT_NEAR(double(q->BlocksQueued()), StreamQueue::kBlocks + 10, 1);
    // 10.5 s less four rounds of 2.5 s leaves 0.5 s.
    EXPECT_NEAR(s.Time(), 0.5f, 0.02f) << "four rounds of 2.5 s, and a little";

    AudioListener::SetPause(true);
    const uint64_t queued = q->BlocksQueued();
    h.StepFrames(300);
    EXPECT_EQ(q->BlocksQueued(), queued) << "a paused stream is not refilled";
    AudioListener::SetPause(false);

    s.SetTime(1.25f);
    // The queue is looked up afresh here, not through q. Its count of blocks starts over with the
    // jump, so it holds the first fill alone.
    EXPECT_EQ(output.Stream(s.Voice())->BlocksQueued(), uint64_t(StreamQueue::kBlocks))
        << "a jump queues afresh from the new place";
    s.Stop();
    EXPECT_EQ(output.Stream(s.Voice()), nullptr);
}

TEST_F(AudioSourceTest, AStreamedClipThatDoesNotLoopEndsWithItsLastBlock) {
    AudioSource& s = MakeSource(StreamedClipOf());
    s.Play();
    EXPECT_EQ(output.Stream(s.Voice())->QueuedBlocks(), 3) << "two blocks and a half";
    h.StepFrames(150);
    EXPECT_TRUE(s.IsPlaying());
    // 1.5 s in, the first block is done and the second half played; a block still being played
    // counts as queued, so that one and the short last one remain.
    EXPECT_EQ(output.Stream(s.Voice())->QueuedBlocks(), 2) << "one played, none to add";
    // 251 frames in all, one past the clip's 2.5 s.
    h.StepFrames(101);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(output.Stream(s.Voice()), nullptr);
}

TEST_F(AudioSourceTest, PlacementIsRelativeToTheHeardListenerAndBlendZeroIsFlat) {
    SceneObject& ears = h.GetWorld().CreateObject("camera");
    ears.AddComponent<AudioListener>();
    ears.GetTransform().SetPosition({0, 0, 10});
    ears.GetTransform().SetEulerAngles({0, 90, 0});  // facing +x: +x is ahead, +z to the left
    AudioSource& s = MakeSource(ClipOf(5.0f), {3, 0, 10});
    s.SetSpatialBlend(1.0f);
    s.SetMinDistance(2.0f);
    s.SetMaxDistance(40.0f);
    s.Play();
    h.StepFrames(1);
    VoiceParams p = Pushed(s);
    EXPECT_TRUE(p.spatial);
    // Positions are pushed in the listener's own axes, z ahead and x to the right. The source is 3
    // m along world +x, the way the listener faces, so it comes out as z = 3 and x = 0.
    EXPECT_NEAR(p.position.z, 3.0f, 1e-4f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-4f);
    EXPECT_EQ(p.minDistance, 2.0f);
    EXPECT_EQ(p.maxDistance, 40.0f);

    // World +z is the listener's left, so an offset of 14 - 10 = 4 becomes x = -4.
    s.GetTransform().SetPosition({0, 0, 14});  // now 4 m to the listener's left
    h.StepFrames(1);
    p = Pushed(s);
    EXPECT_NEAR(p.position.x, -4.0f, 1e-4f);
    EXPECT_LT(p.velocity.x, 0.0f) << "moving left reads as a leftward velocity";

    // The offset is now 14 - 20 = -6 along world z, which lies on the right: x = 6. The listener's
    // move alone has to bring a new position to a source that did not change.
    ears.GetTransform().SetPosition({0, 0, 20});  // the listener moves; the source stays
    h.StepFrames(1);
    p = Pushed(s);
    EXPECT_NEAR(p.position.z, 0.0f, 1e-4f);
    EXPECT_NEAR(p.position.x, 6.0f, 1e-4f) << "now 6 m to the listener's right";
    // The listener's jump falls in the step before these two, so its velocity must have died away
    // by now.
    h.StepFrames(2);
    EXPECT_LT(glm::length(Pushed(s).velocity), 1e-4f) << "at rest again, no Doppler shift";

    s.SetSpatialBlend(0.0f);
    h.StepFrames(1);
    p = Pushed(s);
    EXPECT_FALSE(p.spatial);
    EXPECT_EQ(p.position, glm::vec3(0.0f));
}

TEST_F(AudioSourceTest, GainCarriesVolumeMuteGroupAndFilters) {
    AudioSource& s = MakeSource(ClipOf(5.0f));
    auto group = std::make_shared<AudioMixerGroup>("sfx");
    group->SetVolume(0.5f);
    s.SetOutputGroup(group);
    s.SetVolume(0.8f);
    s.GetObject().AddComponent<AudioLowPassFilter>().SetCutoffFrequency(800.0f);
    s.Play();
    h.StepFrames(1);
    // The source's volume times its group's: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(Pushed(s).gain, 0.4f, 1e-5f);
    EXPECT_EQ(Pushed(s).lowPassCutoff, 800.0f);
    // A cutoff of 0 stands for no filter, whether it is absent, as here, or disabled, as the
    // low-pass is further down.
    EXPECT_EQ(Pushed(s).highPassCutoff, 0.0f);

    s.SetMute(true);
    s.GetObject().AddComponent<AudioHighPassFilter>().SetCutoffFrequency(300.0f);
    s.GetObject().GetComponent<AudioLowPassFilter>()->SetEnabled(false);
    h.StepFrames(1);
    EXPECT_EQ(Pushed(s).gain, 0.0f);
    EXPECT_EQ(Pushed(s).lowPassCutoff, 0.0f);
    EXPECT_EQ(Pushed(s).highPassCutoff, 300.0f);

    // a source moving every frame keeps its filters and hears of each change, as does a second
    // source on the same object
    AudioSource& second = s.GetObject().AddComponent<AudioSource>();
    second.SetPlayOnEnable(false);
    second.SetClip(ClipOf(5.0f));
    second.Play();
    auto& high = *s.GetObject().GetComponent<AudioHighPassFilter>();
    // Each round makes its change before the step. At z = 1 the high-pass is at 300 and the
    // low-pass off; at z = 2 the high-pass goes to 450; at z = 3 the low-pass comes back with the
    // 800 it kept while disabled. Both sources must show the same values, though only their shared
    // object moves.
    for (float z : {1.0f, 2.0f, 3.0f}) {
        if (z == 2.0f) high.SetCutoffFrequency(450.0f);
        if (z == 3.0f) s.GetObject().GetComponent<AudioLowPassFilter>()->SetEnabled(true);
        s.GetTransform().SetPosition({0, 0, z});
        h.StepFrames(1);
        for (const AudioSource* source : {&s, &second}) {
            EXPECT_EQ(Pushed(*source).highPassCutoff, z == 1.0f ? 300.0f : 450.0f) << z;
            EXPECT_EQ(Pushed(*source).lowPassCutoff, z == 3.0f ? 800.0f : 0.0f) << z;
        }
    }
}

TEST_F(AudioSourceTest, SilentSourcesLeaveThePresentListAndGlobalsReachTheOutput) {
    AudioSource& s = MakeSource(ClipOf(0.05f));
    s.Play();
    // Counted as soon as Play returns, with no step in between.
    EXPECT_EQ(h.GetAudio().SoundingCount(), 1u);
    h.StepFrames(10);
    EXPECT_EQ(h.GetAudio().SoundingCount(), 0u);

    // Nothing sounds any more, yet the listener's volume must still reach the output.
    AudioListener::SetVolume(0.25f);
    h.StepFrames(1);
    EXPECT_EQ(output.ListenerGain(), 0.25f);
}

TEST_F(AudioSourceTest, ThePlayersVolumesScaleMusicEffectsAndEverything) {
    AudioSource& music = MakeSource(ClipOf(5.0f, "music"));
    music.SetOutputGroup(AudioMixer::Music());
    AudioSource& effect = MakeSource(ClipOf(5.0f, "horn"));  // no group: an effect
    AudioSource& engineSound = MakeSource(ClipOf(5.0f, "engine"));
    auto engineMix = std::make_shared<AudioMixerGroup>("Engine");
    engineMix->SetVolume(0.5f);
    engineMix->SetParent(AudioMixer::Effects());
    engineSound.SetOutputGroup(engineMix);
    // Started before the volumes below are set, so those must reach voices that are already
    // playing.
    for (AudioSource* s : {&music, &effect, &engineSound}) s->Play();
    AudioMixer::Music()->SetVolume(0.25f);
    AudioMixer::Effects()->SetVolume(0.8f);
    AudioMixer::Master()->SetVolume(0.5f);
    AudioListener::SetVolume(0.6f);  // the game's own listener volume stays its own
    h.StepFrames(1);
    EXPECT_NEAR(Pushed(music).gain, 0.25f, 1e-5f);
    EXPECT_NEAR(Pushed(effect).gain, 0.8f, 1e-5f);
    // Its own group times the parent: 0.5 * 0.8 = 0.4. The master is not in the voices' gains but
    // in the listener's, 0.6 * 0.5 = 0.3; counted in both it would apply twice.
    EXPECT_NEAR(Pushed(engineSound).gain, 0.4f, 1e-5f) << "a group under Effects";
    EXPECT_NEAR(output.ListenerGain(), 0.3f, 1e-5f) << "master on top of the listener's volume";

    // A change of a group reaches sources that are playing and changed nothing themselves.
    AudioMixer::Effects()->SetMuted(true);
    h.StepFrames(1);
    EXPECT_EQ(Pushed(effect).gain, 0.0f);
    EXPECT_EQ(Pushed(engineSound).gain, 0.0f);
    EXPECT_NEAR(Pushed(music).gain, 0.25f, 1e-5f);

    engineMix->SetParent(engineMix);  // a loop would never end: refused, with a line
    EXPECT_EQ(engineMix->Parent(), AudioMixer::Effects());
    // Effects stands at 0.8 and muted here; the reset must undo both for the volume to read 1.
    Statics::ResetAll();
    EXPECT_EQ(AudioMixer::Effects()->EffectiveVolume(), 1.0f) << "a test starts at full volume";
}

TEST_F(AudioSourceTest, PlayOnEnableAndDisableStartAndStop) {
    SceneObject& o = h.GetWorld().CreateObject("jingle");
    // Inactive while it is put together, so the clip is in place before the object is first
    // enabled. SetPlayOnEnable is not called: a source plays on enable by default.
    o.SetActive(false);
    auto& s = o.AddComponent<AudioSource>();
    s.SetClip(ClipOf(5.0f));
    o.SetActive(true);
    EXPECT_TRUE(s.IsPlaying());
    s.SetEnabled(false);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, MisuseLogsASentenceAndPlaysNothing) {
    LogCapture log;
    AudioSource& noClip = MakeSource(nullptr);
    noClip.Play();
    AudioSource& disabled = MakeSource(ClipOf(1.0f));
    disabled.SetEnabled(false);
    disabled.Play();
    // Exactly two lines are expected, one for each refused Play and in that order, so giving a
    // source a null clip must not log anything by itself.
    const std::vector<std::string> lines = log.Texts("audio");
    EXPECT_FALSE(noClip.IsPlaying());
    EXPECT_FALSE(disabled.IsPlaying());
    // An assertion that ends the test, since the lines are indexed next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("without a clip"), std::string::npos);
    EXPECT_NE(lines[1].find("disabled or inactive"), std::string::npos);
}

}  // namespace
}  // namespace engine
