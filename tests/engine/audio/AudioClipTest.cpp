// What a clip keeps when it gives its samples up to an output.

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

TEST(AudioClipTest, ReleasingSamplesKeepsNameRateAndLengthAndReadsSilence) {
    ClipPtr clip = AudioClip::FromInt16("tick", std::vector<int16_t>(2205, 16384), 22050);
    EXPECT_TRUE(clip->HasSamples());
    EXPECT_FLOAT_EQ(clip->SampleAt(10), 0.5f);
    clip->ReleaseSamples();
    EXPECT_FALSE(clip->HasSamples());
    EXPECT_EQ(clip->Name(), "tick");
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->SampleCount(), 2205u);
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
    EXPECT_EQ(clip->SampleAt(10), 0.0f) << "no read past the freed samples";
    EXPECT_TRUE(AudioClip::FromFloat("empty", {}, 22050)->HasSamples())
        << "an empty clip has nothing to give up";
}

}  // namespace
}  // namespace engine
