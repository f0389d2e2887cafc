#pragma once
// A headless world that steps physics once per frame (frames of 0.02 s), with helpers that make
// box objects, and a component that records the contacts its object receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"

namespace physics_test {

using namespace engine;

/// Writes "enter:Other", "stay:Other" and "hit:Other" for each callback, in order.
struct ContactRecorder : Component {
    std::vector<std::string> events;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& other) override { events.push_back("enter:" + Name(other)); }
    void OnTriggerStay(Collider& other) override { events.push_back("stay:" + Name(other)); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("hit:" + Name(*c.collider));
        collisions.push_back(c);
    }
    static std::string Name(const Collider& c) { return c.GetObject().Name(); }
    std::string Joined() const {
        std::string out;
        for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
        return out;
    }
    void Clear() {
        events.clear();
        collisions.clear();
    }
};

enum class BodyKind { None, Kinematic, Dynamic };

class PhysicsTest : public ::testing::Test {
  protected:
    Harness harness{Harness::Settings{.frameStep = 0.02f}};

    World& GetWorld() { return harness.GetWorld(); }
    void Step(int steps = 1) { harness.StepFrames(steps); }

    /// An object with a box collider of `size` at `position`, optionally with a body (no gravity
    /// unless asked) and a contact recorder.
    SceneObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1),
                     bool trigger = false, BodyKind body = BodyKind::None,
                     SceneObject* parent = nullptr) {
        SceneObject& o = GetWorld().CreateObject(name, parent);
        o.GetTransform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        if (body != BodyKind::None) {
            auto& rb = o.AddComponent<Rigidbody>();
            rb.SetKinematic(body == BodyKind::Kinematic);
            rb.SetUseGravity(false);
        }
        o.AddComponent<ContactRecorder>();
        return o;
    }

    static ContactRecorder& Recorder(SceneObject& o) { return *o.GetComponent<ContactRecorder>(); }
};

}  // namespace physics_test
