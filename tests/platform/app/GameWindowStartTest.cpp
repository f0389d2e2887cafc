#include <gtest/gtest.h>

#include "app/GameWindow.h"
#include "content/audio/GameClips.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"

namespace {

using content::GameClip;
using content::GameClips;

// The game's own start: the splash scene in a window (SDL's offscreen driver without a display),
// preferences in memory, on the fixed step of a counted run.
class GameWindowStart : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        if (!engine::SdlWindow::DisplayAvailable(why)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Statics::ResetAll();
    }
    void TearDown() override { engine::Statics::ResetAll(); }

    static app::GameWindow::Options Options() {
        app::GameWindow::Options o;
        o.inMemoryPrefs = true;
        o.fixedStep = 1.0f / 60;
        o.frames = 1;
        o.runScene = 0;
        return o;
    }
};

// The run's soundtracks are left for after the first frame; the splash's music and cues are not.
TEST_F(GameWindowStart, TheSplashPlaysItsMusicAtOnceAndTheRunsSoundtracksFollowTheFirstFrame) {
    app::GameWindow game(Options());
    std::string error;
    if (!game.Start(error)) GTEST_SKIP() << error;
    EXPECT_GE(GameClips::BackgroundEnd(), GameClip::GameplayThemeA);
    for (GameClip cue : {GameClip::Music, GameClip::ButtonTap, GameClip::EngineRunning})
        EXPECT_TRUE(GameClips::IsMade(cue)) << "the splash scene holds " << GameClips::Name(cue);

    ASSERT_TRUE(game.Frame());
    game::SoundManager* sound = game::SoundManager::Instance();
    ASSERT_TRUE(sound);
    ASSERT_TRUE(sound->musicSource);
    EXPECT_TRUE(sound->musicSource->IsPlaying()) << "the menu's music plays from the first frame";
    EXPECT_EQ(sound->musicSource->Clip(), GameClips::Get(GameClip::Music));

    EXPECT_EQ(GameClips::BackgroundEnd(), GameClip::Count);
    GameClips::WaitForBackground();
    EXPECT_TRUE(GameClips::IsMade(GameClip::GameplayThemeA));
    EXPECT_TRUE(GameClips::IsMade(GameClip::GameplayThemeB));
}

}  // namespace
