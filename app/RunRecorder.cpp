/*
 * Writes a run as the recording lines that ScenarioParser reads back, keeping only input that
 * differs from the frame before. BeforeFrame notes the time, then AfterFrame reads the input,
 * compares it with `last` and stamps each difference with that time. The preferences and start
 * scene must be set before the first AfterFrame, which writes them out.
 */
#include "app/RunRecorder.h"

#include <fstream>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Prefs.h"
#include "game/rider/RideControls.h"

namespace app {
namespace {

// A control's position here is its index in Sample::controls, so that array must be at least as
// long as this one.
constexpr Control kControls[] = {Control::Gas, Control::Brake, Control::Left, Control::Right,
                                 Control::Wheelie, Control::View};

// Any key or button the player has bound to the control; a replay presses the control's key.
bool Held(const engine::InputSystem& input, Control control) {
    // The two enums are matched case by case, so neither relies on the order of the other.
    game::RideAction action = game::RideAction::Gas;
    switch (control) {
        case Control::Gas:
            action = game::RideAction::Gas;
            break;
        case Control::Brake:
            action = game::RideAction::Brake;
            break;
        case Control::Left:
            action = game::RideAction::Left;
            break;
        case Control::Right:
            action = game::RideAction::Right;
            break;
        case Control::Wheelie:
            action = game::RideAction::Wheelie;
            break;
        case Control::View:
            action = game::RideAction::View;
            break;
    }
    return game::RideControls::Current().Pressed(input, static_cast<size_t>(action));
}

}  // namespace

RunRecorder::RunRecorder(std::ostream& out, uint64_t seed, int startScene) : out(out) {
    header.seed = seed;
    header.scene = startScene;
}

void RunRecorder::CapturePrefs() {
    auto& prefs = header.prefs;
    // A second capture replaces the first instead of listing each key twice.
    prefs.clear();
    for (const std::string& key : engine::Prefs::Keys()) {
        if (engine::Prefs::TypeOf(key) == engine::PrefType::Float)
            prefs.push_back({key, engine::Prefs::GetFloat(key)});
        else
            prefs.push_back({key, engine::Prefs::GetInt(key)});
    }
}

void RunRecorder::BeforeFrame(const engine::World& world) {
    // Read ahead of the step, so inputs carry the time at which their frame began.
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
    // `last` starts with everything released, so a key already held in the first frame is written
    // as a press. Gas held through frames 5 to 7 gives a press in frame 5 and a release in frame
    // 8, with nothing between.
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
