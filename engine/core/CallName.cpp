/*
 * Chooses the storage by length alone: 32 characters still fit inline, 33 go to the string, and
 * View repeats that test.
 */
#include "engine/core/CallName.h"

#include <algorithm>

namespace engine {

CallName::CallName(std::string_view name) : length(name.size()) {
    if (name.size() > inlineRoom)
        longName.assign(name);
    else
        std::copy(name.begin(), name.end(), chars.begin());
}

std::string_view CallName::View() const {
    if (length > inlineRoom) return longName;
    return {chars.data(), length};
}

}  // namespace engine
