/*
 * Keeps an ordered list of actions and turns the controls bound to them into answers about the
 * current input. Add fills the list, and an action's position in it is the index that Bind,
 * Pressed, Analog and Describe take. An index past the end changes nothing and reads as released,
 * zero or "nothing".
 */
#include "engine/input/ActionBindings.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void ActionBindings::Add(std::string name, std::string label, std::vector<InputBinding> controls) {
    actions.push_back({std::move(name), std::move(label), std::move(controls)});
}

int ActionBindings::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i].name == name) return static_cast<int>(i);
    return -1;
}

void ActionBindings::Bind(size_t index, const std::vector<InputBinding>& controls,
                          std::vector<std::string>* takenFrom) {
    if (index >= actions.size()) {
        Log::Warning("input", "There is no action {} to bind controls to; nothing changes.", index);
        return;
    }
    for (size_t other = 0; other < actions.size(); ++other) {
        // Skipping the action itself keeps a control it already had from being reported as taken.
        if (other == index) continue;
        auto& theirs = actions[other].controls;
        const size_t before = theirs.size();
        std::erase_if(theirs, [&](const InputBinding& b) {
            return std::find(controls.begin(), controls.end(), b) != controls.end();
        });
        // Comparing sizes names an action once, even when it loses several controls.
        if (takenFrom && theirs.size() != before) takenFrom->push_back(actions[other].name);
    }
    std::vector<InputBinding>& mine = actions[index].controls;
    mine.clear();
    // Keeps the given order and drops repeats: Up, W, Up becomes Up, W.
    for (const InputBinding& b : controls)
        if (std::find(mine.begin(), mine.end(), b) == mine.end()) mine.push_back(b);
}

bool ActionBindings::Pressed(const InputSystem& input, size_t index) const {
    if (index >= actions.size()) return false;
    // Axes are left to Analog; here a stick slightly off centre would already count as pressed.
    for (const InputBinding& b : actions[index].controls)
        if (!b.IsAxis() && b.Read(input) > 0) return true;
    return false;
}

float ActionBindings::Analog(const InputSystem& input, size_t index) const {
    if (index >= actions.size()) return 0;
    float strongest = 0;
    for (const InputBinding& b : actions[index].controls)
        if (b.IsAxis()) strongest = std::max(strongest, b.Read(input));
    return strongest;
}

std::string ActionBindings::Describe(size_t index) const {
    if (index >= actions.size() || actions[index].controls.empty()) return "nothing";
    std::string text;
    for (const InputBinding& b : actions[index].controls) {
        if (!text.empty()) text += ", ";
        text += b.DisplayName();
    }
    return text;
}

}  // namespace engine
