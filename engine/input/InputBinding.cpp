// InputBinding
//   [1] names of keys, buttons and axes
//   [2] text forms
//   [3] reading
#include "engine/input/InputBinding.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// ---- [1] names, in the order of the enumerations ----

// clang-format off
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Left", "Right", "Up", "Down",
    "Space", "Escape", "Return", "Backspace", "Tab",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
// Entries are found by the enumeration's value, so a new button needs its name at the same
// position here and in kButtonLabels. A missing entry still compiles but leaves a null pointer at
// the end, which Find would then read. Parse and ToString share these spellings, so renaming one
// makes text written earlier unreadable.
constexpr std::array<const char*, static_cast<size_t>(ControllerButton::Count)> kButtonNames = {
    "South", "East", "West", "North", "Back", "Guide", "Start", "LeftStick", "RightStick",
    "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
// Shown to players only and never parsed, so the wording can change freely as long as the order
// stays.
constexpr std::array<const char*, static_cast<size_t>(ControllerButton::Count)> kButtonLabels = {
    "south face button", "east face button", "west face button", "north face button",
    "back button", "guide button", "start button", "left stick press", "right stick press",
    "left shoulder", "right shoulder", "d-pad up", "d-pad down", "d-pad left", "d-pad right"};
constexpr std::array<const char*, static_cast<size_t>(ControllerAxis::Count)> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
// clang-format on

constexpr std::string_view kPad = "pad:";

bool IsTrigger(ControllerAxis axis) {
    return axis == ControllerAxis::LeftTrigger || axis == ControllerAxis::RightTrigger;
}

bool SameText(std::string_view a, std::string_view b) {
    // Passing both ends makes texts of different length unequal instead of reading past the
    // shorter one. The casts matter because tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The index of `text` in `names`, or -1.
template <size_t N>
int Find(const std::array<const char*, N>& names, std::string_view text) {
    for (size_t i = 0; i < N; ++i)
        if (SameText(names[i], text)) return static_cast<int>(i);
    return -1;
}

std::string KeyLabel(Key key) {
    switch (key) {
        case Key::Left:
            return "Left arrow";
        case Key::Right:
            return "Right arrow";
        case Key::Up:
            return "Up arrow";
        case Key::Down:
            return "Down arrow";
        case Key::LeftShift:
            return "left Shift";
        case Key::RightShift:
            return "right Shift";
        case Key::LeftControl:
            return "left Ctrl";
        case Key::RightControl:
            return "right Ctrl";
        case Key::LeftAlt:
            return "left Alt";
        case Key::RightAlt:
            return "right Alt";
        default:
            break;
    }
    // Digit keys lose their prefix, so Digit7 is shown as 7; other keys show their table name. The
    // key must be below Key::Count, as the index is not checked.
    const std::string_view name = kKeyNames[static_cast<size_t>(key)];
    return std::string(name.starts_with("Digit") ? name.substr(5) : name);
}

std::string AxisLabel(ControllerAxis axis, int direction) {
    switch (axis) {
        case ControllerAxis::LeftX:
            return direction < 0 ? "left stick left" : "left stick right";
        case ControllerAxis::LeftY:
            return direction < 0 ? "left stick down" : "left stick up";
        case ControllerAxis::RightX:
            return direction < 0 ? "right stick left" : "right stick right";
        case ControllerAxis::RightY:
            return direction < 0 ? "right stick down" : "right stick up";
        case ControllerAxis::LeftTrigger:
            return "left trigger";
        case ControllerAxis::RightTrigger:
            return "right trigger";
        // Listing Count in place of a default lets a compiler that checks switches point out an
        // axis added without a label.
        case ControllerAxis::Count:
            break;
    }
    return "?";
}

// Reads an axis name with an optional sign at its end and leaves `out` untouched on failure.
// "LeftX-" gives direction -1 and the name LeftX; "LeftTrigger" needs no sign and gets direction
// 1.
bool ParseAxis(std::string_view text, InputBinding& out) {
    int direction = 1;
    if (!text.empty() && (text.back() == '+' || text.back() == '-')) {
        direction = text.back() == '-' ? -1 : 1;
        text.remove_suffix(1);
    } else if (!text.empty()) {
        // a stick needs its direction; only a trigger goes one way by itself
        const int a = Find(kAxisNames, text);
        if (a < 0 || !IsTrigger(static_cast<ControllerAxis>(a))) return false;
    }
    const int a = Find(kAxisNames, text);
    // A trigger accepts a plus but not a minus: "LeftTrigger+" passes and "LeftTrigger-" fails. A
    // lone sign leaves an empty name, which matches no axis and fails here too.
    if (a < 0 || (IsTrigger(static_cast<ControllerAxis>(a)) && direction < 0)) return false;
    out = InputBinding::OfAxis(static_cast<ControllerAxis>(a), direction);
    return true;
}

}  // namespace

// ---- [2] text forms ----

InputBinding InputBinding::OfKey(Key key) {
    InputBinding b;
    b.kind = Kind::Key;
    b.key = key;
    return b;
}

InputBinding InputBinding::OfButton(ControllerButton button) {
    InputBinding b;
    b.kind = Kind::Button;
    b.button = button;
    return b;
}

InputBinding InputBinding::OfAxis(ControllerAxis axis, int direction) {
    InputBinding b;
    b.kind = Kind::Axis;
    b.axis = axis;
    // Keeps only the sign, with 0 counting as positive, because Read multiplies by this value: a
    // direction of -5 is stored as -1 and so cannot scale the reading.
    b.direction = direction < 0 ? -1 : 1;
    return b;
}

bool InputBinding::Parse(std::string_view text, InputBinding& out, std::string& error) {
    // The prefix decides which tables are searched, so "pad:A" is never tried as the key A. A bare
    // "pad:" is not longer than the prefix; it is looked up as a key, and fails.
    if (text.size() > kPad.size() && SameText(text.substr(0, kPad.size()), kPad)) {
        const std::string_view rest = text.substr(kPad.size());
        if (const int b = Find(kButtonNames, rest); b >= 0) {
            out = OfButton(static_cast<ControllerButton>(b));
            return true;
        }
        // Failure falls through to the error message below, as does an unknown key name. `error`
        // is written only in that case.
        if (ParseAxis(rest, out)) return true;
    } else if (const int k = Find(kKeyNames, text); k >= 0) {
        out = OfKey(static_cast<Key>(k));
        return true;
    }
    error = fmt::format(
        "'{}' is not a control: a key (A to Z, Digit0 to Digit9, Left, Right, Up, Down, Space, "
        "Escape, Return, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl, "
        "LeftAlt, RightAlt, F1 to F12), a controller button (pad:South, pad:East, pad:West, "
        "pad:North, pad:Back, pad:Guide, pad:Start, pad:LeftStick, pad:RightStick, "
        "pad:LeftShoulder, pad:RightShoulder, pad:DpadUp, pad:DpadDown, pad:DpadLeft, "
        "pad:DpadRight) or an axis (pad:LeftX-, pad:LeftX+, pad:LeftY-, pad:LeftY+, "
        "pad:RightX-, pad:RightX+, pad:RightY-, pad:RightY+, pad:LeftTrigger, "
        "pad:RightTrigger)",
        text);
    return false;
}

std::string InputBinding::ToString() const {
    if (kind == Kind::Key) return kKeyNames[static_cast<size_t>(key)];
    std::string text(kPad);
    if (kind == Kind::Button) return text.append(kButtonNames[static_cast<size_t>(button)]);
    text.append(kAxisNames[static_cast<size_t>(axis)]);
    // ParseAxis refuses a stick without a sign, so the sign must be written for Parse to read the
    // text back. A trigger goes without: RightTrigger becomes "pad:RightTrigger".
    if (!IsTrigger(axis)) text.push_back(direction < 0 ? '-' : '+');
    return text;
}

std::string InputBinding::DisplayName() const {
    switch (kind) {
        case Kind::Key:
            return KeyLabel(key);
        case Kind::Button:
            return kButtonLabels[static_cast<size_t>(button)];
        case Kind::Axis:
            break;
    }
    // Only axes get here; the other kinds have returned from the switch.
    return AxisLabel(axis, direction);
}

// ---- [3] reading ----

float InputBinding::Read(const InputSystem& input) const {
    if (kind == Kind::Key) return input.KeyHeld(key) ? 1.0f : 0.0f;
    float strongest = 0;
    // A binding names no slot, so any connected controller can work it; for an axis the one pushed
    // furthest counts.
    for (int slot = 0; slot < InputSystem::kMaxControllers; ++slot) {
        if (!input.ControllerConnected(slot)) continue;
        if (kind == Kind::Button && input.ControllerHeld(slot, button)) return 1.0f;
        // Multiplying by the direction turns the bound half of the axis positive. For LeftX-, a
        // value of -0.8 gives 0.8, while 0.8 gives -0.8 and loses to the starting 0, so the
        // opposite push reads as 0, not as a negative.
        if (kind == Kind::Axis)
            strongest = std::max(strongest, input.ControllerAxisValue(slot, axis) * direction);
    }
    // Caps an axis that reports beyond its range: 1.2 comes back as 1. A button that is not held
    // on any connected controller also ends here, with 0.
    return std::min(strongest, 1.0f);
}

}  // namespace engine
