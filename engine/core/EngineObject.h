#pragma once
// Base of scene objects and components: a unique id and a life token that weak references read.

#include <cstdint>
#include <memory>

namespace engine {

/// Shared between an object and every Ref to it; `alive` turns false when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

class EngineObject {
public:
    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    /// Unique for the process, never reused.
    uint64_t InstanceId() const { return instanceId; }
    bool IsAlive() const { return life->alive; }
    const std::shared_ptr<LifeToken>& Life() const { return life; }

private:
    std::shared_ptr<LifeToken> life;
    uint64_t instanceId;
};

}  // namespace engine
