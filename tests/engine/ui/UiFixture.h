#pragma once
// A world stepped at 60 frames per second with a 1280x720 screen, a canvas and the UI input
// system, plus a log capture whose "ui" warnings and errors Logged() gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiInputSystem.h"

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        engine::Statics::ResetAll();
        engine::Canvas::SetScreenSize(1280, 720);
        world.AddSubsystem(input);
        canvas = &engine::UiFactory::CreateCanvas(world, "Canvas");
    }
    ~UiFixture() override { world.RemoveSubsystem(input); }

    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
    void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    engine::SceneObject& Root() { return canvas->GetObject(); }
    std::vector<std::string> Logged() const { return log.Texts("ui", engine::LogLevel::Warning); }

    engine::World world;
    engine::UiInputSystem input;
    engine::Canvas* canvas = nullptr;

  private:
    engine::LogCapture log;
};
