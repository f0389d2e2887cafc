/*
 * Gives each object a fresh id and a life token that any Ref keeps readable after it.
 */
#include "engine/core/EngineObject.h"

namespace engine {
namespace {
uint64_t nextInstanceId = 1;
}

EngineObject::EngineObject() : life(std::make_shared<LifeToken>()), instanceId(nextInstanceId++) {}

EngineObject::~EngineObject() { life->alive = false; }

}  // namespace engine
