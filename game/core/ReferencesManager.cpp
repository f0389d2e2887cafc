/*
 * Holds the registered registry in a static reference, so Instance needs no search and a live
 * entry is not replaced.
 */
#include "game/core/ReferencesManager.h"

#include "engine/core/Statics.h"

namespace game {

namespace {
engine::StaticValue<engine::Ref<ReferencesManager>> registered{};
}

ReferencesManager* ReferencesManager::Instance() {
    return registered->Get();
}

void ReferencesManager::OnCreate() {
    if (!*registered) registered = engine::Ref<ReferencesManager>(this);
}

}  // namespace game
