/*
 * Registers the scope with the current focus system while enabled, and does nothing when there is
 * none.
 */
#include "engine/ui/FocusScope.h"

#include "engine/ui/UiFocusSystem.h"

namespace engine {

void FocusScope::OnEnable() {
    if (UiFocusSystem* focus = UiFocusSystem::Current()) focus->AddScope(*this);
}

void FocusScope::OnDisable() {
    if (UiFocusSystem* focus = UiFocusSystem::Current()) focus->RemoveScope(*this);
}

}  // namespace engine
