#pragma once
// A world stepped at 60 frames per second with a 1280x720 screen, a canvas and the UI input
// system, plus a log catcher for the "ui" category.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiInputSystem.h"

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        engine::Statics::ResetAll();
        engine::Canvas::SetScreenSize(1280, 720);
        world.AddSubsystem(input);
        previousSink = engine::Log::SetSink(
            [this](engine::LogLevel level, std::string_view category, std::string_view text) {
                if (category == "ui" && level >= engine::LogLevel::Warning)
                    logged.emplace_back(text);
            });
        canvas = &engine::UiFactory::CreateCanvas(world, "Canvas");
    }
    ~UiFixture() override {
        engine::Log::SetSink(previousSink);
        world.RemoveSubsystem(input);
    }

    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
    void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    engine::SceneObject& Root() { return canvas->GetObject(); }

    engine::World world;
    engine::UiInputSystem input;
    engine::Canvas* canvas = nullptr;
    std::vector<std::string> logged;

  private:
    engine::Log::Sink previousSink;
};
