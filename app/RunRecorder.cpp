#include "app/RunRecorder.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Prefs.h"

namespace app {
namespace {

constexpr Control kControls[] = {Control::Gas, Control::Brake, Control::Left, Control::Right,
                                 Control::Wheelie};

// Every key that works a control at the keyboard; a replay presses the first of each.
bool Held(const engine::InputSystem& input, Control control) {
    using engine::Key;
    switch (control) {
        case Control::Gas:
            return input.KeyHeld(Key::Up) || input.KeyHeld(Key::W);
        case Control::Brake:
            return input.KeyHeld(Key::Down) || input.KeyHeld(Key::S) || input.KeyHeld(Key::Space);
        case Control::Left:
            return input.KeyHeld(Key::Left) || input.KeyHeld(Key::A);
        case Control::Right:
            return input.KeyHeld(Key::Right) || input.KeyHeld(Key::D);
        case Control::Wheelie:
            return input.KeyHeld(Key::E) || input.KeyHeld(Key::LeftShift);
    }
    return false;
}

}  // namespace

RunRecorder::RunRecorder(std::ostream& out, uint64_t seed, int startScene) : out(out) {
    header.seed = seed;
    header.scene = startScene;
}

void RunRecorder::CapturePrefs() {
    auto& prefs = header.prefs;
    prefs.clear();
    for (const std::string& key : engine::Prefs::Keys()) {
        if (engine::Prefs::TypeOf(key) == engine::PrefType::Float)
            prefs.push_back({key, engine::Prefs::GetFloat(key)});
        else
            prefs.push_back({key, engine::Prefs::GetInt(key)});
    }
}

void RunRecorder::BeforeFrame(const engine::World& world) {
    frameStart = world.GetTime().realTime;
}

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
    out << ScenarioParser::WriteRecordingInput(event);
}

void RunRecorder::AfterFrame(float dt, const engine::InputSystem& input) {
    if (frames++ == 0) out << ScenarioParser::WriteRecordingHeader(header);
    out << ScenarioParser::WriteRecordingFrame(dt);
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
    out.flush();
}

}  // namespace app
