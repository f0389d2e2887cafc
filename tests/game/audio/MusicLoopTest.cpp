// A theme streams: wherever a play starts, it hears what a play from the start hears there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "content/audio/MusicLoop.h"

namespace content {
namespace {

constexpr int kRate = 22050;

std::vector<float> Read(engine::AudioClipStream& stream, size_t samples, size_t block) {
    std::vector<float> out(samples);
    for (size_t at = 0; at < samples; at += block)
        stream.Read(std::span(out).subspan(at, std::min(block, samples - at)));
    return out;
}

float LargestDifference(std::span<const float> a, std::span<const float> b) {
    float largest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

TEST(MusicLoop, AStreamPlaysTheSameLoopWhereverItStartsAndRoundAfterRound) {
    for (MusicLoop::Theme theme :
         {MusicLoop::Theme::Menu, MusicLoop::Theme::GameplayA, MusicLoop::Theme::GameplayB}) {
        SCOPED_TRACE(int(theme));
        engine::ClipPtr clip = MusicLoop::Clip(theme, "theme", kRate);
        ASSERT_TRUE(clip->IsStreamed());
        const size_t length = clip->SampleCount();
        // two rounds and a bit, in blocks of an odd size so that no edge lines up with a note
        const std::vector<float> played = Read(*clip->OpenStream(0.0f), 2 * length + 8192, 999);
        const std::span<const float> all(played);

        float peak = 0;
        for (float s : all.first(length)) peak = std::max(peak, std::abs(s));
        EXPECT_NEAR(peak, 0.8f, 1e-3f);
        EXPECT_LT(LargestDifference(all.first(length), all.subspan(length, length)), 1e-5f)
            << "the second round is the first again";

        // a jump into a pad, one into the last moment before the seam, and one into the first
        for (float seconds : {12.345f, clip->Length() - 0.05f, 0.01f}) {
            SCOPED_TRACE(seconds);
            const size_t at = clip->SampleIndex(seconds);
            const std::vector<float> jumped = Read(*clip->OpenStream(seconds), 8192, 4096);
            EXPECT_LT(LargestDifference(jumped, all.subspan(at, 8192)), 1e-5f);
        }
    }
}

}  // namespace
}  // namespace content
