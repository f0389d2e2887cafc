#include "app/RunRecorder.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Prefs.h"

#include <fstream>

namespace app {
namespace {

constexpr Control kControls[] = {Control::Gas, Control::Brake, Control::Left, Control::Right,
                                 Control::Wheelie};

// Every key that works a control at the keyboard; a replay presses the first of each.
bool Held(const engine::InputSystem& input, Control control) {
    using engine::Key;
    switch (control) {
        case Control::Gas: return input.KeyHeld(Key::Up) || input.KeyHeld(Key::W);
        case Control::Brake:
            return input.KeyHeld(Key::Down) || input.KeyHeld(Key::S) || input.KeyHeld(Key::Space);
        case Control::Left: return input.KeyHeld(Key::Left) || input.KeyHeld(Key::A);
        case Control::Right: return input.KeyHeld(Key::Right) || input.KeyHeld(Key::D);
        case Control::Wheelie: return input.KeyHeld(Key::E) || input.KeyHeld(Key::LeftShift);
    }
    return false;
}

}  // namespace

RunRecorder::RunRecorder(uint64_t seed, int startScene) {
    scenario.seed = seed;
    scenario.scene = startScene;
    scenario.duration = 0;
}

void RunRecorder::CapturePrefs() {
    scenario.prefs.clear();
    for (const std::string& key : engine::Prefs::Keys()) {
        if (engine::Prefs::TypeOf(key) == engine::PrefType::Float)
            scenario.prefs.push_back({key, engine::Prefs::GetFloat(key)});
        else
            scenario.prefs.push_back({key, engine::Prefs::GetInt(key)});
    }
}

void RunRecorder::BeforeFrame(const engine::World& world) { frameStart = world.GetTime().realTime; }

RunRecorder::Sample RunRecorder::Read(const engine::InputSystem& input) {
    Sample s;
    for (size_t i = 0; i < std::size(kControls); ++i) s.controls[i] = Held(input, kControls[i]);
    s.tilt = input.Acceleration().x;
    s.x = input.PointerPosition().x;
    s.y = input.PointerPosition().y;
    s.pointerDown = input.PointerHeld(engine::PointerButton::Left);
    return s;
}

void RunRecorder::Emit(ScenarioInput event) {
    event.t = frameStart;
    scenario.input.push_back(std::move(event));
}

void RunRecorder::AfterFrame(float dt, const engine::InputSystem& input) {
    scenario.frameSteps.push_back(dt);
    scenario.duration += dt;
    const Sample now = Read(input);
    for (size_t i = 0; i < std::size(kControls); ++i) {
        if (now.controls[i] == last.controls[i]) continue;
        ScenarioInput e;
        e.kind = now.controls[i] ? ScenarioInput::Kind::Press : ScenarioInput::Kind::Release;
        e.control = kControls[i];
        Emit(e);
    }
    if (now.tilt != last.tilt) {
        ScenarioInput e;
        e.kind = ScenarioInput::Kind::Tilt;
        e.tilt = now.tilt;
        Emit(e);
    }
    if (now.x != last.x || now.y != last.y || now.pointerDown != last.pointerDown) {
        ScenarioInput e;
        e.kind = ScenarioInput::Kind::Pointer;
        e.x = now.x;
        e.y = now.y;
        e.down = now.pointerDown;
        Emit(e);
    }
    last = now;
}

bool RunRecorder::WriteTo(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the recording to '" + path + "'";
        return false;
    }
    out << ScenarioParser::Write(scenario);
    if (!out) {
        error = "writing the recording to '" + path + "' failed";
        return false;
    }
    return true;
}

}  // namespace app
