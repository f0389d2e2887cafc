// The Bullet side of the physics world.
//
// Sections:
//   [conversions]   glm <-> Bullet
//   [entries]       what the world keeps per collider and per body
//   [filter]        which pairs the broadphase may form (layers, bodies)
//   [registration]  colliders and bodies joining, leaving and changing
//   [sync]          transforms into Bullet, bodies back into transforms
//   [contacts]      touching pairs after a step, enter/stay/collision delivery
//   [queries]       rays and box overlap
//
// A collider is either a child shape of its body's compound (solid, attached to a body) or a
// collision object of its own (static colliders and triggers). Bullet objects carry the slot of
// their entry in user index and its kind in user index 2.

#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/FramePool.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxOverlap.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// ---------------------------------------------------------------- [conversions]

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

constexpr int kKindCollider = 1;
constexpr int kKindBody = 2;
constexpr uint64_t kNeverSynced = ~uint64_t{0};
// Box-box contacts report touching faces at distance 0; allow for rounding.
constexpr float kTouchTolerance = 1e-4f;
// Bullet rays need an end point; "no limit" becomes this far.
constexpr float kLongestRay = 1e6f;
constexpr float kMinHalfExtent = 1e-4f;
// A hand move shorter than Bullet's contact breaking distance keeps the body's contact points.
constexpr float kJumpDistance = 0.02f;

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-6f) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(eps)));
}

bool Near(const glm::quat& a, const glm::quat& b) {
    return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-7f;
}

std::unique_ptr<btBoxShape> MakeBox(const glm::vec3& halfExtents) {
    const glm::vec3 half = glm::max(halfExtents, glm::vec3(kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The margin sits inside the box; keep it small against thin boxes.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

glm::vec3 FreeAxes(RigidbodyConstraints c, bool rotation) {
    using RC = RigidbodyConstraints;
    const RC x = rotation ? RC::FreezeRotationX : RC::FreezePositionX;
    const RC y = rotation ? RC::FreezeRotationY : RC::FreezePositionY;
    const RC z = rotation ? RC::FreezeRotationZ : RC::FreezePositionZ;
    return {HasConstraint(c, x) ? 0.0f : 1.0f, HasConstraint(c, y) ? 0.0f : 1.0f,
            HasConstraint(c, z) ? 0.0f : 1.0f};
}

// Bullet scales velocity by (1 - d)^dt each step; drag should take drag × dt of it away.
float DampingFor(float drag, float dt) {
    const float keep = 1.0f - drag * dt;
    if (keep <= 0.0f) return 1.0f;
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- [entries]

struct ColliderEntry {
    BoxCollider* box = nullptr;
    int body = -1;                              // slot of the body it moves with, -1 when static
    int child = -1;                             // index in the body's compound when solid on a body
    std::unique_ptr<btBoxShape> shape;          // own object only
    std::unique_ptr<btCollisionObject> object;  // own object only
    glm::vec3 halfExtents{0.0f};
    glm::vec3 relPosition{0.0f};  // on a body: pose in the body's frame
    glm::quat relRotation{1, 0, 0, 0};
    btTransform relPose = btTransform::getIdentity();  // a trigger on a body: the same, for Bullet
    uint64_t syncedVersion = kNeverSynced;
    int layer = 0;
    bool trigger = false;
    bool shapeDirty = false;
    bool objectInWorld = false;  // its own object is in Bullet
    bool parked = false;         // its object is off; the entry waits for it
    bool inUse = false;
    // NearestBodySlot's last answer, good while the tree and the bodies' slots are as it saw them
    int nearestBody = -1;
    uint64_t nearestSeenTree = UINT64_MAX;
    uint64_t nearestSeenBodies = UINT64_MAX;
};

// A body's lists are made when a pooled car first joins the world, mid-ride; the pool keeps them.
template <typename T>
using Pooled = std::vector<T, FramePool::Allocator<T>>;

struct BodyEntry {
    Rigidbody* component = nullptr;
    // One solid part is the body's shape itself, placed by `offset`; several make a compound.
    std::unique_ptr<btCompoundShape> compound;
    btTransform offset = btTransform::getIdentity();  // Bullet frame = object frame * offset
    btTransform offsetInverse = btTransform::getIdentity();
    Pooled<std::unique_ptr<btBoxShape>> childShapes;
    std::unique_ptr<btRigidBody> body;
    Pooled<int> solids;    // collider slots, in compound child order once rebuilt
    Pooled<int> triggers;  // collider slots of triggers moving with the body
    // the object's poses after the last two steps, for interpolation
    btTransform previous = btTransform::getIdentity();
    btTransform current = btTransform::getIdentity();
    glm::vec3 velocityBeforeStep{0.0f};  // what a contact of this step was struck with
    uint64_t syncedVersion = kNeverSynced;
    int layers = 0;    // layers of its solid colliders
    int collides = 0;  // layers they may touch
    bool inWorld = false;
    bool dirty = true;    // compound or settings must be rebuilt
    bool parked = false;  // its object is off; the entry and its Bullet body wait for it
    // Bullet keeps a parked body's settings; they are pushed again on return only if they changed
    bool settingsChanged = false;
    // while parked, a collider below it registered and moved with a body above or stood still
    bool claimBelow = false;
    bool inUse = false;

    btTransform ObjectPose() const { return body->getWorldTransform() * offsetInverse; }
    void PlaceObjectAt(const btTransform& objectPose) {
        body->setWorldTransform(objectPose * offset);
    }
};

struct ContactRecord {
    uint64_t key = 0;
    int a = -1, b = -1;  // collider slots, a < b; a == -1 once either side left
    bool trigger = false;
    bool entered = false;
    glm::vec3 point{0.0f};
    glm::vec3 normalTowardsA{0.0f};
};

namespace {

// A fresh entry in use: in the slot freed last, or in a new one.
template <typename Entry>
int TakeSlot(std::vector<std::unique_ptr<Entry>>& table, std::vector<int>& freeSlots) {
    int slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
        assert(!table[slot]->inUse && "a free slot is not in use");
        *table[slot] = Entry{};
    } else {
        slot = static_cast<int>(table.size());
        table.push_back(std::make_unique<Entry>());
    }
    table[slot]->inUse = true;
    return slot;
}

// Bullet's pools of contact manifolds and collision algorithms, made up front: its defaults of
// 4096 each hold 3.5 MB for a world whose busiest frame touches a few hundred pairs. A pool that
// runs out takes more blocks from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    // Bullet objects, in construction order (destroyed in reverse)
    // A pair with a trigger on either side skips Bullet's narrowphase: OnTriggerPair tests the
    // boxes for overlap and records the contact itself, and no manifold is kept for it.
    // Own objects that move with a body sleep in Bullet, so that its bounds pass before each
    // step skips them: they are placed, bounds and all, after every step. Asleep, Bullet would
    // let them meet only awake objects; they meet everything an awake one does.
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        Impl* impl = nullptr;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    };
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};

    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    } filter;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<int> freeColliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<int> freeBodies;
    // By slot, whether the entry is in use and not parked: the walks of every step read these
    // few bytes for a pool's many idle cars instead of each parked entry.
    std::vector<uint8_t> colliderAwake;
    std::vector<uint8_t> bodyAwake;
    size_t colliderCount = 0, bodyCount = 0;
    bool bodiesDirty = false;
    // Grows whenever a body takes a new slot or gives its slot up; parking keeps the slot.
    uint64_t bodySlotChanges = 0;
    uint64_t matrixVersion = 0;
    // What the last full sync saw: the process's transform moves and layer changes, and the
    // edits of this world's colliders and bodies. A query that finds them all unchanged (the
    // rider's side rays, one after the other) has nothing to place again.
    uint64_t edits = 0;
    uint64_t syncedMoves = UINT64_MAX;
    uint64_t syncedLayers = UINT64_MAX;
    uint64_t syncedEdits = UINT64_MAX;
    float stepLength = 0.02f;

    std::vector<ContactRecord> contacts;        // this step's pairs, being delivered
    std::vector<ContactRecord> scratch;         // next step's pairs, being built
    std::vector<ContactRecord> triggerScratch;  // this step's overlapping trigger pairs
    std::vector<RaycastHit> rayScratch;

    Impl();
    ~Impl();

    // Entries by slot. A slot that Bullet or a component hands back always names a live entry;
    // one that does not is a broken invariant, never a case to skip.
    ColliderEntry& ColliderAt(int slot) const;
    BodyEntry& BodyAt(int slot) const;
    ColliderEntry& EntryOf(const Collider& collider) const;
    BodyEntry& EntryOf(const Rigidbody& body) const;

    // [filter]
    struct Side {
        int body = -1;
        int layers = 0;
        int collides = 0;
    };
    Side Describe(const btCollisionObject* object) const;
    Collider* Resolve(const btCollisionObject* object, int childIndex) const;
    int ResolveSlot(const btCollisionObject* object, int childIndex) const;

    // [registration]
    /// Call after the slot's entry changed use or parking.
    void NoteCollider(int slot);
    void NoteBody(int slot);
    bool Awake(const std::vector<uint8_t>& flags, size_t slot) const;
    int AllocCollider();
    int AllocBody();
    int FindBodyFor(const Collider& c, int excluding);
    void Attach(int slot, int bodySlot);
    void Detach(int slot);
    void CreateOwnObject(ColliderEntry& e, int slot, bool attachedToBody);
    void AddOwnObject(ColliderEntry& e);
    void RemoveOwnObject(ColliderEntry& e);
    void DestroyOwnObject(ColliderEntry& e);
    void ForgetContacts(int slot);
    void ClaimColliders(int bodySlot);
    void RebuildBody(BodyEntry& b);
    void ApplySettings(BodyEntry& b);

    // [parking]
    bool Skipped(const ColliderEntry& e) const;
    int NearestBodySlot(const Collider& c) const;
    int NearestBodySlot(ColliderEntry& e);
    bool Unpark(Collider& c, PhysicsWorld& owner);
    bool Unpark(Rigidbody& rb, PhysicsWorld& owner);
    void Readd(BodyEntry& b);
    void ReleaseParkedCollider(int slot);
    void ClaimCollidersBelow(const SceneObject& o, int bodySlot);

    // [sync]
    void Sync(bool beforeStep);
    void SyncBody(BodyEntry& b, bool beforeStep);
    void SyncCollider(ColliderEntry& e);
    void SyncAttached(ColliderEntry& e, bool layerChanged);
    void RelativePose(const ColliderEntry& e, const BodyEntry& b, glm::vec3& position,
                      glm::quat& rotation, glm::vec3& halfExtents) const;
    void ReshapeOwnObject(ColliderEntry& e, const glm::vec3& half);
    void PlaceOwnObject(ColliderEntry& e, bool layerChanged);
    void Refilter();
    void WriteBack();
    /// `placeAt` is the body's Bullet pose its triggers are placed from, or nullptr for none.
    void FollowBody(BodyEntry& b, uint64_t delta, const btTransform* placeAt);
    void DropContactPoints(btCollisionObject& object);

    // [contacts]
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    void OnTriggerPair(const btCollisionObject* a, const btCollisionObject* b);
    template <typename Visit>
    void ForEachBox(const btCollisionObject* object, Visit&& visit) const;
    void GatherContacts();
    void DeliverContacts();
    void DeliverTrigger(const ContactRecord& c, bool enter);
    void DeliverCollision(const ContactRecord& c);
    bool IsDynamic(int colliderSlot) const;
    glm::vec3 ImpactVelocity(int colliderSlot) const;
    void SendTo(Collider& self, Collider& other, int kind, const Collision* collision,
                const ContactRecord& record);
    static bool Accepts(const ColliderEntry& e, int layerMask, QueryTriggers triggers);

    // [queries]
    struct RayCollector;
    struct BoxCollector;
    bool MayPass(const btBroadphaseProxy* proxy, int layerMask, QueryTriggers triggers) const;
};

PhysicsWorld::Impl::Impl() {
    filter.impl = this;
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.impl = this;
    dispatcher.setNearCallback(&Impl::NearCallback);
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    // Only objects that move are brought up to date each step; unmoved scenery costs nothing.
    dynamics.setForceUpdateAllAabbs(false);
    broadphase.setVelocityPrediction(0.5f);
    colliders.reserve(256);
    bodies.reserve(64);
    contacts.reserve(256);
    scratch.reserve(256);
    triggerScratch.reserve(256);
    rayScratch.reserve(32);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies)
        if (b && b->inUse && b->inWorld) dynamics.removeRigidBody(b->body.get());
    for (auto& e : colliders)
        if (e && e->inUse && e->objectInWorld) dynamics.removeCollisionObject(e->object.get());
}

ColliderEntry& PhysicsWorld::Impl::ColliderAt(int slot) const {
    assert(slot >= 0 && static_cast<size_t>(slot) < colliders.size() &&
           "collider slot past the table");
    ColliderEntry& e = *colliders[static_cast<size_t>(slot)];
    assert(e.inUse && "collider slot is free");
    return e;
}

BodyEntry& PhysicsWorld::Impl::BodyAt(int slot) const {
    assert(slot >= 0 && static_cast<size_t>(slot) < bodies.size() && "body slot past the table");
    BodyEntry& b = *bodies[static_cast<size_t>(slot)];
    assert(b.inUse && "body slot is free");
    return b;
}

ColliderEntry& PhysicsWorld::Impl::EntryOf(const Collider& collider) const {
    ColliderEntry& e = ColliderAt(collider.slot);
    assert(e.box == &collider && "a collider's slot holds that collider");
    return e;
}

BodyEntry& PhysicsWorld::Impl::EntryOf(const Rigidbody& body) const {
    BodyEntry& b = BodyAt(body.slot);
    assert(b.component == &body && "a body's slot holds that body");
    return b;
}

// ---------------------------------------------------------------- [filter]

PhysicsWorld::Impl::Side PhysicsWorld::Impl::Describe(const btCollisionObject* object) const {
    Side s;
    const int slot = object->getUserIndex();
    if (object->getUserIndex2() == kKindCollider) {
        const ColliderEntry& e = ColliderAt(slot);
        s.body = e.body;
        s.layers = static_cast<int>(1u << e.layer);
        s.collides = Layers::CollisionMask(e.layer);
    } else if (object->getUserIndex2() == kKindBody) {
        const BodyEntry& b = BodyAt(slot);
        s.body = slot;
        s.layers = b.layers;
        s.collides = b.collides;
    }
    return s;
}

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                         btBroadphaseProxy* p1) const {
    const Side a = impl->Describe(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Side b = impl->Describe(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (a.body < 0 && b.body < 0) return false;  // two static colliders never report
    if (a.body == b.body) return false;          // parts of one body do not touch each other
    return (a.layers & b.collides) != 0 && (b.layers & a.collides) != 0;
}

int PhysicsWorld::Impl::ResolveSlot(const btCollisionObject* object, int childIndex) const {
    const int slot = object->getUserIndex();
    if (object->getUserIndex2() == kKindCollider) return slot;
    if (object->getUserIndex2() != kKindBody) return -1;
    const BodyEntry& b = BodyAt(slot);
    if (childIndex >= 0 && childIndex < static_cast<int>(b.solids.size()))
        return b.solids[childIndex];
    return b.solids.size() == 1 ? b.solids[0] : -1;
}

Collider* PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int childIndex) const {
    const int slot = ResolveSlot(object, childIndex);
    return slot >= 0 ? ColliderAt(slot).box : nullptr;
}

// ---------------------------------------------------------------- [registration]

// Every registered body and collider may be in the broadphase at once (a collider on a body
// shares its object, so this counts high), parked ones included: room for all of them is made
// as they register, before a ride switches any of them on.
int PhysicsWorld::Impl::AllocCollider() {
    ++colliderCount;
    const int slot = TakeSlot(colliders, freeColliders);
    BulletAllocator::ReserveObjects(colliders.size() + bodies.size());
    colliderAwake.resize(colliders.size());
    NoteCollider(slot);
    return slot;
}

int PhysicsWorld::Impl::AllocBody() {
    ++bodyCount;
    const int slot = TakeSlot(bodies, freeBodies);
    BulletAllocator::ReserveObjects(colliders.size() + bodies.size());
    bodyAwake.resize(bodies.size());
    NoteBody(slot);
    return slot;
}

void PhysicsWorld::Impl::NoteCollider(int slot) {
    const ColliderEntry& e = *colliders[static_cast<size_t>(slot)];
    colliderAwake[static_cast<size_t>(slot)] = e.inUse && !e.parked;
}

void PhysicsWorld::Impl::NoteBody(int slot) {
    const BodyEntry& b = *bodies[static_cast<size_t>(slot)];
    bodyAwake[static_cast<size_t>(slot)] = b.inUse && !b.parked;
}

bool PhysicsWorld::Impl::Awake(const std::vector<uint8_t>& flags, size_t slot) const {
    if (!flags[slot]) return false;
    assert((&flags == &bodyAwake ? bodies[slot]->inUse && !bodies[slot]->parked
                                 : colliders[slot]->inUse && !colliders[slot]->parked) &&
           "an awake slot holds an entry in use and not parked");
    return true;
}

// The nearest registered body on the collider's object or an ancestor. A body parked here on
// the way up is told to claim the collider when it returns, so that a returning body walks its
// parts only when one of them registered past it.
int PhysicsWorld::Impl::FindBodyFor(const Collider& c, int excluding) {
    for (const SceneObject* o = &c.GetObject(); o; o = o->Parent())
        for (size_t i = 0; i < o->ComponentCount(); ++i)
            if (auto* rb = dynamic_cast<Rigidbody*>(o->ComponentAt(i))) {
                if (rb->PhysicsSlot() >= 0 && rb->PhysicsSlot() != excluding)
                    return rb->PhysicsSlot();
                if (rb->parkedIn && rb->parkedIn->impl.get() == this)
                    BodyAt(rb->parkedSlot).claimBelow = true;
            }
    return -1;
}

void PhysicsWorld::Impl::CreateOwnObject(ColliderEntry& e, int slot, bool attachedToBody) {
    e.halfExtents = e.box->WorldHalfExtents();
    e.shape = MakeBox(e.halfExtents);
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    e.object->setUserIndex(slot);
    e.object->setUserIndex2(kKindCollider);
    int flags = e.object->getCollisionFlags();
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= attachedToBody ? btCollisionObject::CF_KINEMATIC_OBJECT
                            : btCollisionObject::CF_STATIC_OBJECT;
    e.object->setCollisionFlags(flags);
    // Bullet skips a sleeping object until it is placed by hand (which every move of these is)
    e.object->forceActivationState(ISLAND_SLEEPING);
    const Transform& t = e.box->GetTransform();
    e.object->setWorldTransform(btTransform(ToBt(t.Rotation()), ToBt(e.box->WorldCenter())));
    e.syncedVersion = t.Version();
    AddOwnObject(e);
}

void PhysicsWorld::Impl::AddOwnObject(ColliderEntry& e) {
    assert(e.object && !e.objectInWorld && "an own object joins Bullet once");
    dynamics.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
    e.objectInWorld = true;
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderEntry& e) {
    if (!e.objectInWorld) return;
    dynamics.removeCollisionObject(e.object.get());
    e.objectInWorld = false;
}

void PhysicsWorld::Impl::DestroyOwnObject(ColliderEntry& e) {
    if (!e.object) return;
    RemoveOwnObject(e);
    e.object.reset();
    e.shape.reset();
}

void PhysicsWorld::Impl::Attach(int slot, int bodySlot) {
    ColliderEntry& e = ColliderAt(slot);
    assert(e.body < 0 && !e.object && "a collider is detached before it is attached again");
    e.body = bodySlot;
    e.child = -1;
    e.layer = e.box->Layer();
    e.trigger = e.box->IsTrigger();
    if (bodySlot >= 0 && !e.trigger) {
        BodyEntry& b = BodyAt(bodySlot);
        b.solids.push_back(slot);
        b.dirty = true;
        bodiesDirty = true;
        return;
    }
    CreateOwnObject(e, slot, bodySlot >= 0);
    if (bodySlot >= 0) {
        BodyEntry& b = BodyAt(bodySlot);
        b.triggers.push_back(slot);
        glm::vec3 half;
        RelativePose(e, b, e.relPosition, e.relRotation, half);
        e.relPose = btTransform(ToBt(e.relRotation), ToBt(e.relPosition));
    }
}

void PhysicsWorld::Impl::Detach(int slot) {
    ColliderEntry& e = ColliderAt(slot);
    ForgetContacts(slot);
    DestroyOwnObject(e);
    if (e.body >= 0) {
        BodyEntry& b = BodyAt(e.body);
        [[maybe_unused]] const size_t listed =
            std::erase(b.solids, slot) + std::erase(b.triggers, slot);
        assert(listed == 1 && "a collider on a body is one of its solids or triggers, once");
        if (e.child >= 0) {
            b.dirty = true;
            bodiesDirty = true;
        }
    }
    e.body = -1;
    e.child = -1;
}

// Pairs of a collider that leaves are dropped, so that coming back counts as a new contact.
void PhysicsWorld::Impl::ForgetContacts(int slot) {
    for (auto& c : contacts)
        if (c.a == slot || c.b == slot) c.a = c.b = -1;
}

void PhysicsWorld::Impl::ClaimColliders(int bodySlot) {
    const SceneObject& bodyObject = BodyAt(bodySlot).component->GetObject();
    for (size_t slot = 0; slot < colliders.size(); ++slot) {
        ColliderEntry& e = *colliders[slot];
        if (!e.inUse || e.body == bodySlot) continue;
        // claim it when this body is the nearest one above the collider
        bool below = false;
        for (const SceneObject* o = &e.box->GetObject(); o; o = o->Parent()) {
            if (o == &bodyObject) {
                below = true;
                break;
            }
            if (e.body >= 0 && o == &BodyAt(e.body).component->GetObject()) break;
        }
        if (!below) continue;
        Detach(static_cast<int>(slot));
        Attach(static_cast<int>(slot), bodySlot);
    }
}

void PhysicsWorld::Impl::RebuildBody(BodyEntry& b) {
    b.dirty = false;
    if (b.inWorld) dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
    const btTransform pose = b.syncedVersion == kNeverSynced
                                 ? btTransform(ToBt(b.component->GetTransform().Rotation()),
                                               ToBt(b.component->GetTransform().Position()))
                                 : b.ObjectPose();
    Pooled<std::unique_ptr<btBoxShape>> shapes;
    b.layers = 0;
    b.collides = 0;
    for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderEntry& e = ColliderAt(b.solids[i]);
        e.child = static_cast<int>(i);
        e.layer = e.box->GetObject().Layer();
        RelativePose(e, b, e.relPosition, e.relRotation, e.halfExtents);
        e.syncedVersion = e.box->GetTransform().Version();
        e.shapeDirty = false;
        shapes.push_back(MakeBox(e.halfExtents));
        b.layers |= static_cast<int>(1u << e.layer);
        b.collides |= Layers::CollisionMask(e.layer);
    }
    // A lone box needs no compound (cheaper contacts, no allocation per new pair): the body's
    // Bullet frame sits at the box instead, and poses are converted on the way in and out.
    b.offset = btTransform::getIdentity();
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
    if (shapes.size() == 1) {
        const ColliderEntry& e = ColliderAt(b.solids[0]);
        b.offset = btTransform(ToBt(e.relRotation), ToBt(e.relPosition));
        b.body->setCollisionShape(shapes[0].get());
    } else {
        for (size_t i = 0; i < shapes.size(); ++i) {
            const ColliderEntry& e = ColliderAt(b.solids[i]);
            b.compound->addChildShape(btTransform(ToBt(e.relRotation), ToBt(e.relPosition)),
                                      shapes[i].get());
        }
        b.body->setCollisionShape(b.compound.get());
    }
    b.offsetInverse = b.offset.inverse();
    b.childShapes = std::move(shapes);
    b.PlaceObjectAt(pose);
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    if (b.syncedVersion == kNeverSynced) {
        b.previous = b.current = pose;
        b.syncedVersion = b.component->GetTransform().Version();
    }
    ApplySettings(b);
    dynamics.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                          btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    ApplySettings(b);  // adding resets gravity
}

void PhysicsWorld::Impl::ApplySettings(BodyEntry& b) {
    const Rigidbody& rb = *b.component;
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.IsKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    if (rb.IsKinematic()) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(1, 1, 1);
        if (!b.childShapes.empty())
            b.body->getCollisionShape()->calculateLocalInertia(rb.Mass(), inertia);
        body.setMassProps(rb.Mass(), inertia);
    }
    body.updateInertiaTensor();
    body.setLinearFactor(ToBt(FreeAxes(rb.Constraints(), false)));
    body.setAngularFactor(ToBt(FreeAxes(rb.Constraints(), true)));
    body.setDamping(DampingFor(rb.Drag(), stepLength), DampingFor(rb.AngularDrag(), stepLength));
    if (rb.UseGravity() && !rb.IsKinematic()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(dynamics.getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    if (rb.ContinuousCollision() && !b.childShapes.empty()) {
        float smallest = kLongestRay;
        for (const auto& s : b.childShapes) {
            const btVector3 h = s->getHalfExtentsWithMargin();
            smallest = std::min({smallest, h.x(), h.y(), h.z()});
        }
        body.setCcdMotionThreshold(smallest);
        body.setCcdSweptSphereRadius(smallest * 0.5f);
    } else {
        body.setCcdMotionThreshold(0);
    }
    // cars and crates need no gyroscopic precession, and it costs a solve per body and step
    body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    body.forceActivationState(DISABLE_DEACTIVATION);
}

// ---------------------------------------------------------------- [parking]

// A parked collider, or one still on a body that has been parked in the same switch-off walk.
bool PhysicsWorld::Impl::Skipped(const ColliderEntry& e) const {
    return e.parked || (e.body >= 0 && BodyAt(e.body).parked);
}

// The slot of the nearest body above the collider that is in the world or parked here.
int PhysicsWorld::Impl::NearestBodySlot(const Collider& c) const {
    for (const SceneObject* o = &c.GetObject(); o; o = o->Parent())
        for (size_t i = 0; i < o->ComponentCount(); ++i)
            if (auto* rb = dynamic_cast<Rigidbody*>(o->ComponentAt(i))) {
                if (rb->slot >= 0) return rb->slot;
                if (rb->parkedIn && rb->parkedIn->impl.get() == this) return rb->parkedSlot;
            }
    return -1;
}

// A pooled car's parts come back many times under the same body: the walk up is made again only
// after the tree or the bodies' slots changed.
int PhysicsWorld::Impl::NearestBodySlot(ColliderEntry& e) {
    const uint64_t tree = SceneObject::TreeChanges();
    if (e.nearestSeenTree != tree || e.nearestSeenBodies != bodySlotChanges) {
        e.nearestSeenTree = tree;
        e.nearestSeenBodies = bodySlotChanges;
        e.nearestBody = NearestBodySlot(*e.box);
    }
    return e.nearestBody;
}

// Children come back before their body: a part of a parked body waits for it to add its object.
bool PhysicsWorld::Impl::Unpark(Collider& c, PhysicsWorld& owner) {
    const int slot = c.parkedSlot;
    ColliderEntry& e = ColliderAt(slot);
    assert(e.box == &c && e.parked && "a parked collider's slot holds that collider");
    if (e.shapeDirty || e.trigger != c.IsTrigger() || NearestBodySlot(e) != e.body) {
        ReleaseParkedCollider(slot);
        return false;
    }
    e.parked = false;
    NoteCollider(slot);
    ++colliderCount;
    c.parkedIn = nullptr;
    c.parkedSlot = -1;
    c.world = &owner;
    c.slot = slot;
    if (e.object && (e.body < 0 || !BodyAt(e.body).parked)) AddOwnObject(e);
    return true;
}

bool PhysicsWorld::Impl::Unpark(Rigidbody& rb, PhysicsWorld& owner) {
    const int slot = rb.parkedSlot;
    BodyEntry& b = BodyAt(slot);
    assert(b.component == &rb && b.parked && "a parked body's slot holds that body");
    // parts that stayed off (switched off on their own) leave it for good
    for (size_t i = b.solids.size(); i-- > 0;)
        if (ColliderAt(b.solids[i]).parked) ReleaseParkedCollider(b.solids[i]);
    for (size_t i = b.triggers.size(); i-- > 0;)
        if (ColliderAt(b.triggers[i]).parked) ReleaseParkedCollider(b.triggers[i]);
    b.parked = false;
    NoteBody(slot);
    ++bodyCount;
    rb.parkedIn = nullptr;
    rb.parkedSlot = -1;
    rb.world = &owner;
    rb.slot = slot;
    b.body->setLinearVelocity(ToBt(rb.velocity));
    b.body->setAngularVelocity(ToBt(rb.angularVelocity));
    if (b.dirty) {
        bodiesDirty = true;
    } else {
        Readd(b);
    }
    for (int t : b.triggers)
        if (!ColliderAt(t).objectInWorld) AddOwnObject(ColliderAt(t));
    if (b.claimBelow) ClaimCollidersBelow(rb.GetObject(), slot);
    b.claimBelow = false;
    return true;
}

// Leaving the world changed nothing that ApplySettings sets, and adding sets the gravity it set,
// so settings unchanged while parked need only the inertia turned to the body's pose.
void PhysicsWorld::Impl::Readd(BodyEntry& b) {
    if (b.settingsChanged) ApplySettings(b);
    dynamics.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                          btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    if (b.settingsChanged)
        ApplySettings(b);  // adding resets gravity
    else
        b.body->updateInertiaTensor();
    b.settingsChanged = false;
}

void PhysicsWorld::Impl::ReleaseParkedCollider(int slot) {
    ColliderEntry& e = ColliderAt(slot);
    assert(e.parked && "only a parked collider is released");
    Collider& c = *e.box;
    Detach(slot);
    e.inUse = false;
    e.parked = false;
    e.box = nullptr;
    NoteCollider(slot);
    freeColliders.push_back(slot);
    c.parkedIn = nullptr;
    c.parkedSlot = -1;
}

// Colliders that joined below the body while it was parked moved with another body or stood
// still; they move with it again. Stops at bodies further down.
void PhysicsWorld::Impl::ClaimCollidersBelow(const SceneObject& o, int bodySlot) {
    for (size_t i = 0; i < o.ComponentCount(); ++i)
        if (auto* rb = dynamic_cast<Rigidbody*>(o.ComponentAt(i)))
            if (rb->slot >= 0 && rb->slot != bodySlot) return;
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        auto* c = dynamic_cast<Collider*>(o.ComponentAt(i));
        if (!c || c->slot < 0 || ColliderAt(c->slot).body == bodySlot) continue;
        const int slot = c->slot;
        Detach(slot);
        Attach(slot, bodySlot);
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) ClaimCollidersBelow(*o.Child(i), bodySlot);
}

// ---------------------------------------------------------------- [sync]

void PhysicsWorld::Impl::Sync(bool beforeStep) {
    const uint64_t moves = Transform::MoveCount();
    const uint64_t layers = SceneObject::LayerChanges();
    const uint64_t seenEdits = edits;
    // nothing moved or changed since a sync placed everything (the rider's rays just before the
    // step): a step still readies its bodies, but no collider needs a look
    const bool unchanged = moves == syncedMoves && layers == syncedLayers &&
                           seenEdits == syncedEdits && !bodiesDirty &&
                           Layers::MatrixVersion() == matrixVersion;
    if (unchanged && !beforeStep) return;
    // taken before the walk: whatever moves during it is placed again by the next sync
    syncedMoves = moves;
    syncedLayers = layers;
    syncedEdits = seenEdits;
    if (Layers::MatrixVersion() != matrixVersion) Refilter();
    for (size_t slot = 0; slot < bodies.size(); ++slot)
        if (Awake(bodyAwake, slot)) SyncBody(*bodies[slot], beforeStep);
    if (unchanged) return;
    for (size_t slot = 0; slot < colliders.size(); ++slot)
        if (Awake(colliderAwake, slot) && !Skipped(*colliders[slot]))
            SyncCollider(*colliders[slot]);
    if (bodiesDirty) {
        bodiesDirty = false;
        for (size_t slot = 0; slot < bodies.size(); ++slot)  // a parked one is rebuilt on return
            if (Awake(bodyAwake, slot) && bodies[slot]->dirty) RebuildBody(*bodies[slot]);
    }
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& b, bool beforeStep) {
    Transform& t = b.component->GetTransform();
    btRigidBody& body = *b.body;
    if (t.Version() == b.syncedVersion) {
        // Interpolated bodies show an in-between pose; the step starts from the true one.
        if (beforeStep && b.component->Interpolate() && !b.component->IsKinematic()) {
            const btTransform x = b.ObjectPose();
            const uint64_t before = t.Version();
            t.SetPositionAndRotation(ToGlm(x.getOrigin()), ToGlm(x.getRotation()));
            b.syncedVersion = t.Version();
            FollowBody(b, t.Version() - before, nullptr);
        }
    } else {
        // moved by hand: teleport (kinematic bodies sweep there during the step)
        const btTransform pose(ToBt(t.Rotation()), ToBt(t.Position()));
        const bool jumped = !Near(ToGlm(b.ObjectPose().getOrigin()), t.Position(), kJumpDistance);
        b.PlaceObjectAt(pose);
        if (jumped && b.inWorld && !b.component->IsKinematic()) DropContactPoints(body);
        if (!b.component->IsKinematic())
            body.setInterpolationWorldTransform(body.getWorldTransform());
        b.previous = b.current = pose;
        b.syncedVersion = t.Version();
        if (b.inWorld) dynamics.updateSingleAabb(&body);
    }
    if (beforeStep && !b.component->IsKinematic()) {
        // velocity set along a frozen axis does not move the body
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        btVector3 spin = body.getAngularVelocity() * body.getAngularFactor();
        const float limit = b.component->MaxAngularVelocity();
        if (spin.length2() > limit * limit) spin *= limit / spin.length();
        body.setAngularVelocity(spin);
        b.velocityBeforeStep = ToGlm(body.getLinearVelocity());
    }
}

// Bullet keeps a pair's contact points while the broadphase still lists the pair, and it drops
// pairs that stopped overlapping only a few a step; a point carried along its normal by a jump
// reads as a penetration as deep as the jump, and the solver would throw the body back. A body
// placed elsewhere starts its contacts afresh. Turning in place (steering) keeps them.
void PhysicsWorld::Impl::DropContactPoints(btCollisionObject& object) {
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle())
        dynamics.getPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
}

void PhysicsWorld::Impl::SyncCollider(ColliderEntry& e) {
    const Transform& t = e.box->GetTransform();
    const int layer = e.box->GetObject().Layer();
    if (t.Version() == e.syncedVersion && !e.shapeDirty && layer == e.layer) return;
    e.syncedVersion = t.Version();
    const bool layerChanged = layer != e.layer;
    e.layer = layer;
    if (e.body >= 0) {
        SyncAttached(e, layerChanged);
        return;
    }
    if (!e.object) return;
    ReshapeOwnObject(e, e.box->WorldHalfExtents());
    e.object->setWorldTransform(btTransform(ToBt(t.Rotation()), ToBt(e.box->WorldCenter())));
    PlaceOwnObject(e, layerChanged);
}

// A collider moving with a body is placed from the body's pose and its pose relative to the
// body, which only local values give: no world matrices for the many parts of moving bodies.
void PhysicsWorld::Impl::SyncAttached(ColliderEntry& e, bool layerChanged) {
    BodyEntry& b = BodyAt(e.body);
    glm::vec3 relPosition, half;
    glm::quat relRotation;
    RelativePose(e, b, relPosition, relRotation, half);
    if (e.child >= 0) {
        if (layerChanged || e.shapeDirty || !Near(half, e.halfExtents)) {
            b.dirty = true;
            bodiesDirty = true;
        } else if (!Near(relPosition, e.relPosition) || !Near(relRotation, e.relRotation)) {
            e.relPosition = relPosition;
            e.relRotation = relRotation;
            if (b.childShapes.size() == 1) {
                b.dirty = true;  // the body's frame moves with its lone box
                bodiesDirty = true;
            } else {
                b.compound->updateChildTransform(e.child,
                                                 btTransform(ToBt(relRotation), ToBt(relPosition)));
            }
        }
        e.shapeDirty = false;
        return;
    }
    if (!e.object) return;  // a solid waiting for its body's rebuild
    ReshapeOwnObject(e, half);
    // kept: the body's moves place the trigger from it
    e.relPosition = relPosition;
    e.relRotation = relRotation;
    e.relPose = btTransform(ToBt(relRotation), ToBt(relPosition));
    e.object->setWorldTransform(b.ObjectPose() * e.relPose);
    PlaceOwnObject(e, layerChanged);
}

void PhysicsWorld::Impl::RelativePose(const ColliderEntry& e, const BodyEntry& b,
                                      glm::vec3& position, glm::quat& rotation,
                                      glm::vec3& halfExtents) const {
    const SceneObject* bodyObject = &b.component->GetObject();
    glm::vec3 x = e.box->Center();
    glm::quat q(1, 0, 0, 0);
    glm::vec3 half = e.box->Size() * 0.5f;
    for (const SceneObject* o = &e.box->GetObject(); o && o != bodyObject; o = o->Parent()) {
        const Transform& local = o->GetTransform();
        x = local.LocalPosition() + local.LocalRotation() * (local.LocalScale() * x);
        q = local.LocalRotation() * q;
        half *= local.LocalScale();
    }
    // the body's frame in Bullet has no scale: the body object's own scale goes into the parts
    const glm::vec3 bodyScale = b.component->GetTransform().LossyScale();
    position = bodyScale * x;
    rotation = q;
    halfExtents = glm::abs(half * bodyScale);
}

void PhysicsWorld::Impl::ReshapeOwnObject(ColliderEntry& e, const glm::vec3& half) {
    if (!e.shapeDirty && Near(half, e.halfExtents)) return;
    e.shapeDirty = false;
    e.halfExtents = half;
    e.shape = MakeBox(half);
    e.object->setCollisionShape(e.shape.get());
    if (e.object->getBroadphaseHandle())
        dynamics.getPairCache()->cleanProxyFromPairs(e.object->getBroadphaseHandle(), &dispatcher);
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderEntry& e, bool layerChanged) {
    if (layerChanged) {
        // new filter: pairs are formed afresh
        dynamics.removeCollisionObject(e.object.get());
        dynamics.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter,
                                    btBroadphaseProxy::AllFilter);
    } else {
        dynamics.updateSingleAabb(e.object.get());
    }
}

void PhysicsWorld::Impl::Refilter() {
    matrixVersion = Layers::MatrixVersion();
    for (auto& e : colliders)
        if (e->inUse && e->objectInWorld) {
            RemoveOwnObject(*e);
            AddOwnObject(*e);
        }
    for (auto& b : bodies)
        if (b->inUse) b->dirty = true;
    bodiesDirty = true;
}

void PhysicsWorld::Impl::WriteBack() {
    for (size_t slot = 0; slot < bodies.size(); ++slot) {
        if (!Awake(bodyAwake, slot) || !bodies[slot]->inWorld) continue;
        BodyEntry& b = *bodies[slot];
        btRigidBody& body = *b.body;
        if (b.component->IsKinematic()) continue;
        btVector3 spin = body.getAngularVelocity();
        const float limit = b.component->MaxAngularVelocity();
        if (spin.length2() > limit * limit) body.setAngularVelocity(spin * (limit / spin.length()));
        const btTransform x = b.ObjectPose();
        b.previous = b.current;
        b.current = x;
        Transform& t = b.component->GetTransform();
        const uint64_t before = t.Version();
        t.SetPositionAndRotation(ToGlm(x.getOrigin()), ToGlm(x.getRotation()));
        b.syncedVersion = t.Version();
        FollowBody(b, t.Version() - before, &x);
    }
}

// The body's own move bumped its parts' versions by `delta` and changed nothing else about
// them: their poses relative to the body stand, so solids need nothing and triggers are placed
// from the body (at its Bullet pose, which an interpolated drawing does not change).
void PhysicsWorld::Impl::FollowBody(BodyEntry& b, uint64_t delta, const btTransform* placeAt) {
    for (int slot : b.solids) {
        ColliderEntry& e = ColliderAt(slot);
        assert(e.body >= 0 && bodies[e.body].get() == &b && !e.trigger &&
               "a body's solid is on it");
        if (e.syncedVersion + delta == e.box->GetTransform().Version()) e.syncedVersion += delta;
    }
    for (int slot : b.triggers) {
        ColliderEntry& e = ColliderAt(slot);
        assert(e.body >= 0 && bodies[e.body].get() == &b && e.trigger && e.object &&
               "a body's trigger is on it, with a collision object of its own");
        if (e.syncedVersion + delta != e.box->GetTransform().Version()) continue;
        e.syncedVersion += delta;
        if (!placeAt) continue;
        e.object->setWorldTransform(*placeAt * e.relPose);
        dynamics.updateSingleAabb(e.object.get());
    }
}

// ---------------------------------------------------------------- [contacts]

void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->hasContactResponse() && b->hasContactResponse()) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (dispatcher.needsCollision(a, b))
        static_cast<Dispatcher&>(dispatcher).impl->OnTriggerPair(a, b);
}

bool PhysicsWorld::Impl::Dispatcher::needsCollision(const btCollisionObject* a,
                                                    const btCollisionObject* b) {
    auto awake = [](const btCollisionObject* o) { return o->isActive() || o->isKinematicObject(); };
    return (awake(a) || awake(b)) && a->checkCollideWith(b) && b->checkCollideWith(a);
}

// Every box of a Bullet object with its collider slot: its own box, or each solid of a body.
template <typename Visit>
void PhysicsWorld::Impl::ForEachBox(const btCollisionObject* object, Visit&& visit) const {
    auto boxOf = [](const btTransform& x, const btCollisionShape* shape) {
        const btMatrix3x3& m = x.getBasis();
        BoxOverlap::Box box;
        box.center = ToGlm(x.getOrigin());
        for (int axis = 0; axis < 3; ++axis) box.axes[axis] = ToGlm(m.getColumn(axis));
        box.halfExtents = ToGlm(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
        return box;
    };
    const int slot = object->getUserIndex();
    if (object->getUserIndex2() == kKindCollider) {
        visit(slot, boxOf(object->getWorldTransform(), object->getCollisionShape()));
        return;
    }
    if (object->getUserIndex2() != kKindBody) return;
    const BodyEntry& b = BodyAt(slot);
    if (b.childShapes.size() == 1) {
        visit(b.solids[0], boxOf(object->getWorldTransform(), b.childShapes[0].get()));
        return;
    }
    for (size_t i = 0; i < b.childShapes.size(); ++i)
        visit(b.solids[i], boxOf(object->getWorldTransform() *
                                     b.compound->getChildTransform(static_cast<int>(i)),
                                 b.childShapes[i].get()));
}

void PhysicsWorld::Impl::OnTriggerPair(const btCollisionObject* first,
                                       const btCollisionObject* second) {
    ForEachBox(first, [&](int slotA, const BoxOverlap::Box& boxA) {
        ForEachBox(second, [&](int slotB, const BoxOverlap::Box& boxB) {
            if (slotA == slotB || !BoxOverlap::Touching(boxA, boxB, kTouchTolerance)) return;
            ContactRecord c;
            c.a = std::min(slotA, slotB);
            c.b = std::max(slotA, slotB);
            c.key = (static_cast<uint64_t>(c.a) << 32) | static_cast<uint32_t>(c.b);
            c.trigger = true;
            c.point = 0.5f * (boxA.center + boxB.center);
            triggerScratch.push_back(c);
        });
    });
}

void PhysicsWorld::Impl::GatherContacts() {
    scratch.clear();
    scratch.insert(scratch.end(), triggerScratch.begin(), triggerScratch.end());
    triggerScratch.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            if (pt.getDistance() > kTouchTolerance) continue;
            int a = ResolveSlot(manifold->getBody0(), pt.m_index0);
            int b = ResolveSlot(manifold->getBody1(), pt.m_index1);
            if (a < 0 || b < 0 || a == b) continue;
            // Bullet's normal points from body 1 towards body 0
            glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
            if (a > b) {
                std::swap(a, b);
                normal = -normal;
            }
            ContactRecord c;
            c.key = (static_cast<uint64_t>(a) << 32) | static_cast<uint32_t>(b);
            c.a = a;
            c.b = b;
            c.trigger = ColliderAt(a).trigger || ColliderAt(b).trigger;
            c.point = ToGlm(pt.getPositionWorldOnB());
            c.normalTowardsA = normal;
            scratch.push_back(c);
        }
    }
    auto byKey = [](const ContactRecord& x, const ContactRecord& y) { return x.key < y.key; };
    std::sort(scratch.begin(), scratch.end(), byKey);
    scratch.erase(
        std::unique(scratch.begin(), scratch.end(),
                    [](const ContactRecord& x, const ContactRecord& y) { return x.key == y.key; }),
        scratch.end());
    // a pair is new unless it was touching (and still registered) at the last step
    size_t old = 0;
    for (ContactRecord& c : scratch) {
        while (old < contacts.size() && (contacts[old].a < 0 || contacts[old].key < c.key)) ++old;
        c.entered = !(old < contacts.size() && contacts[old].key == c.key && contacts[old].a >= 0);
    }
    contacts.swap(scratch);
}

// The solver has already answered the contact; the impact happened with the velocity before it.
glm::vec3 PhysicsWorld::Impl::ImpactVelocity(int colliderSlot) const {
    const ColliderEntry& e = ColliderAt(colliderSlot);
    if (e.body < 0) return glm::vec3(0.0f);
    const BodyEntry& b = BodyAt(e.body);
    return b.component->IsKinematic() ? ToGlm(b.body->getLinearVelocity()) : b.velocityBeforeStep;
}

bool PhysicsWorld::Impl::IsDynamic(int colliderSlot) const {
    const ColliderEntry& e = ColliderAt(colliderSlot);
    return e.body >= 0 && !BodyAt(e.body).component->IsKinematic();
}

void PhysicsWorld::Impl::DeliverContacts() {
    // Callbacks may switch colliders off (which marks their records) or on (which only
    // appends to the collider table), so records are read by index and checked each time.
    for (size_t i = 0; i < contacts.size(); ++i) {
        if (contacts[i].a < 0) continue;
        const ContactRecord c = contacts[i];
        if (c.trigger) {
            if (c.entered) DeliverTrigger(contacts[i], true);
            if (contacts[i].a >= 0) DeliverTrigger(contacts[i], false);
        } else if (c.entered && (IsDynamic(c.a) || IsDynamic(c.b))) {
            DeliverCollision(contacts[i]);
        }
    }
}

enum { kTriggerEnter, kTriggerStay, kCollisionEnter };

void PhysicsWorld::Impl::DeliverTrigger(const ContactRecord& c, bool enter) {
    Collider& a = *ColliderAt(c.a).box;
    Collider& b = *ColliderAt(c.b).box;
    const int kind = enter ? kTriggerEnter : kTriggerStay;
    SendTo(a, b, kind, nullptr, c);
    if (c.a >= 0) SendTo(b, a, kind, nullptr, c);
}

void PhysicsWorld::Impl::DeliverCollision(const ContactRecord& c) {
    Collider& a = *ColliderAt(c.a).box;
    Collider& b = *ColliderAt(c.b).box;
    Rigidbody* bodyA = a.AttachedRigidbody();
    Rigidbody* bodyB = b.AttachedRigidbody();
    const glm::vec3 va = ImpactVelocity(c.a);
    const glm::vec3 vb = ImpactVelocity(c.b);
    const Collision forA{&b, bodyB, c.point, c.normalTowardsA, va - vb};
    const Collision forB{&a, bodyA, c.point, -c.normalTowardsA, vb - va};
    SendTo(a, b, kCollisionEnter, &forA, c);
    if (c.a >= 0) SendTo(b, a, kCollisionEnter, &forB, c);
}

// Every component of the collider's object, then of its body's object when that is another one.
void PhysicsWorld::Impl::SendTo(Collider& self, Collider& other, int kind,
                                const Collision* collision, const ContactRecord& record) {
    SceneObject* targets[2] = {&self.GetObject(), nullptr};
    if (Rigidbody* rb = self.AttachedRigidbody())
        if (&rb->GetObject() != targets[0]) targets[1] = &rb->GetObject();
    for (SceneObject* object : targets) {
        if (!object) continue;
        for (size_t i = 0; i < object->ComponentCount(); ++i) {
            if (record.a < 0 || !object->ActiveInHierarchy()) return;
            Component& component = *object->ComponentAt(i);
            switch (kind) {
                case kTriggerEnter:
                    component.OnTriggerEnter(other);
                    break;
                case kTriggerStay:
                    component.OnTriggerStay(other);
                    break;
                default:
                    component.OnCollisionEnter(*collision);
                    break;
            }
        }
    }
}

bool PhysicsWorld::Impl::Accepts(const ColliderEntry& e, int layerMask, QueryTriggers triggers) {
    if (e.trigger && triggers == QueryTriggers::Ignore) return false;
    return (static_cast<unsigned>(layerMask) & (1u << e.layer)) != 0;
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl((BulletAllocator::Install(), std::make_unique<Impl>())) {}

PhysicsWorld::~PhysicsWorld() {
    // components outlive a physics world torn down first; they must not call back into it
    for (auto& e : impl->colliders)
        if (e->inUse) {
            e->box->world = nullptr;
            e->box->slot = -1;
        }
    for (auto& b : impl->bodies)
        if (b->inUse) {
            b->component->world = nullptr;
            b->component->slot = -1;
        }
    for (auto& e : impl->colliders)
        if (e->inUse && e->parked) {
            e->box->parkedIn = nullptr;
            e->box->parkedSlot = -1;
        }
    for (auto& b : impl->bodies)
        if (b->inUse && b->parked) {
            b->component->parkedIn = nullptr;
            b->component->parkedSlot = -1;
        }
}

PhysicsWorld* PhysicsWorld::Current() {
    World* world = World::CurrentOrNull();
    return world ? world->GetSubsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnPhysicsStep(World& /*world*/, float dt) {
    if (dt <= 0) return;
    if (std::abs(dt - impl->stepLength) > 1e-7f) {
        impl->stepLength = dt;
        for (auto& b : impl->bodies)
            if (b->inUse) impl->ApplySettings(*b);
    }
    impl->Sync(true);
    impl->triggerScratch.clear();
    impl->dynamics.stepSimulation(dt, 0, dt);
    impl->WriteBack();
    impl->GatherContacts();
    impl->DeliverContacts();
}

void PhysicsWorld::OnInput(World& world) {
    const TimeState& time = world.GetTime();
    const float alpha =
        std::clamp(static_cast<float>(time.physicsAccumulator / time.fixedDeltaTime), 0.0f, 1.0f);
    for (size_t slot = 0; slot < impl->bodies.size(); ++slot) {
        if (!impl->Awake(impl->bodyAwake, slot)) continue;
        BodyEntry& b = *impl->bodies[slot];
        if (!b.inWorld || !b.component->Interpolate() || b.component->IsKinematic()) continue;
        Transform& t = b.component->GetTransform();
        if (t.Version() != b.syncedVersion) continue;  // moved by hand since the step
        const glm::vec3 p =
            glm::mix(ToGlm(b.previous.getOrigin()), ToGlm(b.current.getOrigin()), alpha);
        const glm::quat q =
            glm::slerp(ToGlm(b.previous.getRotation()), ToGlm(b.current.getRotation()), alpha);
        const uint64_t before = t.Version();
        t.SetPositionAndRotation(p, q);
        b.syncedVersion = t.Version();
        impl->FollowBody(b, t.Version() - before, nullptr);
    }
}

void PhysicsWorld::SyncTransforms() {
    impl->Sync(false);
}

size_t PhysicsWorld::ColliderCount() const {
    return impl->colliderCount;
}
size_t PhysicsWorld::BodyCount() const {
    return impl->bodyCount;
}
size_t PhysicsWorld::ContactCount() const {
    return impl->contacts.size();
}

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(impl->dynamics.getGravity());
}
void PhysicsWorld::SetGravity(const glm::vec3& value) {
    ++impl->edits;
    impl->dynamics.setGravity(ToBt(value));
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider& collider) {
    ++impl->edits;
    if (collider.slot >= 0) return;
    if (collider.parkedIn && collider.parkedIn != this) collider.parkedIn->ReleaseParked(collider);
    if (collider.parkedIn == this && impl->Unpark(collider, *this)) return;
    auto* box = dynamic_cast<BoxCollider*>(&collider);
    if (!box) {
        Log::Warning("physics",
                     "collider on '{}' has a shape the physics world cannot simulate; "
                     "use a BoxCollider",
                     collider.GetObject().Name());
        return;
    }
    const int slot = impl->AllocCollider();
    impl->ColliderAt(slot).box = box;
    collider.world = this;
    collider.slot = slot;
    impl->Attach(slot, impl->FindBodyFor(collider, -1));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ++impl->edits;
    const int slot = collider.slot;
    if (slot < 0 || collider.world != this) return;
    ColliderEntry& e = impl->EntryOf(collider);
    impl->Detach(slot);
    e.inUse = false;
    e.box = nullptr;
    impl->NoteCollider(slot);
    impl->freeColliders.push_back(slot);
    --impl->colliderCount;
    collider.world = nullptr;
    collider.slot = -1;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    ++impl->edits;
    const int slot = collider.slot;
    if (slot < 0) return;
    ColliderEntry& e = impl->EntryOf(collider);
    if (e.trigger != collider.IsTrigger()) {
        // a trigger is an object of its own, a solid part of its body's shape: re-register
        const int body = impl->FindBodyFor(collider, -1);
        impl->Detach(slot);
        impl->Attach(slot, body);
        return;
    }
    e.shapeDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    ++impl->edits;
    if (rb.slot >= 0) return;
    if (rb.parkedIn && rb.parkedIn != this) rb.parkedIn->ReleaseParked(rb);
    if (rb.parkedIn == this && impl->Unpark(rb, *this)) return;
    ++impl->bodySlotChanges;
    const int slot = impl->AllocBody();
    BodyEntry& b = impl->BodyAt(slot);
    b.component = &rb;
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb.Mass(), nullptr, b.compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(slot);
    b.body->setUserIndex2(kKindBody);
    b.body->setLinearVelocity(ToBt(rb.velocity));
    b.body->setAngularVelocity(ToBt(rb.angularVelocity));
    rb.world = this;
    rb.slot = slot;
    impl->ClaimColliders(slot);
    b.dirty = true;
    impl->bodiesDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    ++impl->edits;
    const int slot = rb.slot;
    if (slot < 0 || rb.world != this) return;
    ++impl->bodySlotChanges;
    BodyEntry& b = impl->EntryOf(rb);
    rb.velocity = ToGlm(b.body->getLinearVelocity());
    rb.angularVelocity = ToGlm(b.body->getAngularVelocity());
    rb.world = nullptr;
    rb.slot = -1;
    // its colliders stay, moving with the next body up or standing still
    Pooled<int> attached = b.solids;
    attached.insert(attached.end(), b.triggers.begin(), b.triggers.end());
    for (int c : attached) {
        impl->Detach(c);
        impl->Attach(c, impl->FindBodyFor(*impl->ColliderAt(c).box, slot));
    }
    assert(b.solids.empty() && b.triggers.empty() && "a body that leaves takes no collider along");
    if (b.inWorld) impl->dynamics.removeRigidBody(b.body.get());
    impl->bodies[slot] = std::make_unique<BodyEntry>();
    impl->NoteBody(slot);
    impl->freeBodies.push_back(slot);
    --impl->bodyCount;
}

void PhysicsWorld::ParkCollider(Collider& collider) {
    ++impl->edits;
    const int slot = collider.slot;
    if (slot < 0 || collider.world != this) return;
    ColliderEntry& e = impl->EntryOf(collider);
    if (e.body >= 0 && !impl->BodyAt(e.body).parked) {
        RemoveCollider(collider);  // its body stays in the world: the body's shape loses it
        return;
    }
    impl->ForgetContacts(slot);
    impl->RemoveOwnObject(e);
    e.parked = true;
    impl->NoteCollider(slot);
    --impl->colliderCount;
    collider.world = nullptr;
    collider.slot = -1;
    collider.parkedIn = this;
    collider.parkedSlot = slot;
}

void PhysicsWorld::ParkBody(Rigidbody& rb) {
    ++impl->edits;
    const int slot = rb.slot;
    if (slot < 0 || rb.world != this) return;
    BodyEntry& b = impl->EntryOf(rb);
    rb.velocity = ToGlm(b.body->getLinearVelocity());
    rb.angularVelocity = ToGlm(b.body->getAngularVelocity());
    if (b.inWorld) impl->dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
    b.parked = true;
    impl->NoteBody(slot);
    --impl->bodyCount;
    rb.world = nullptr;
    rb.slot = -1;
    rb.parkedIn = this;
    rb.parkedSlot = slot;
}

void PhysicsWorld::ReleaseParked(Collider& collider) {
    ++impl->edits;
    if (collider.parkedIn != this) return;
    impl->ReleaseParkedCollider(collider.parkedSlot);
}

void PhysicsWorld::ReleaseParked(Rigidbody& rb) {
    ++impl->edits;
    if (rb.parkedIn != this) return;
    ++impl->bodySlotChanges;
    const int slot = rb.parkedSlot;
    BodyEntry& b = impl->BodyAt(slot);
    assert(b.component == &rb && b.parked && "a parked body's slot holds that body");
    rb.parkedIn = nullptr;
    rb.parkedSlot = -1;
    Pooled<int> attached = b.solids;
    attached.insert(attached.end(), b.triggers.begin(), b.triggers.end());
    for (int c : attached) {
        if (impl->ColliderAt(c).parked) {
            impl->ReleaseParkedCollider(c);
            continue;
        }
        impl->Detach(c);
        impl->Attach(c, impl->FindBodyFor(*impl->ColliderAt(c).box, slot));
    }
    impl->bodies[slot] = std::make_unique<BodyEntry>();
    impl->NoteBody(slot);
    impl->freeBodies.push_back(slot);
}

void PhysicsWorld::ParkedColliderChanged(Collider& collider) {
    ++impl->edits;
    if (collider.parkedIn != this) return;
    impl->ColliderAt(collider.parkedSlot).shapeDirty = true;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& rb) {
    ++impl->edits;
    if (rb.slot < 0) return;
    BodyEntry& b = impl->EntryOf(rb);
    if (b.body->isKinematicObject() != rb.IsKinematic()) {
        b.dirty = true;  // Bullet sorts kinematic bodies apart when they are added
        impl->bodiesDirty = true;
        return;
    }
    impl->ApplySettings(b);
}

void PhysicsWorld::ParkedBodySettingsChanged(Rigidbody& rb) {
    ++impl->edits;
    if (rb.parkedIn == this) impl->BodyAt(rb.parkedSlot).settingsChanged = true;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const glm::vec3& linear,
                                   const glm::vec3& angular) {
    if (rb.slot < 0) return;
    btRigidBody& body = *impl->EntryOf(rb).body;
    body.setLinearVelocity(ToBt(linear) * body.getLinearFactor());
    btVector3 spin = ToBt(angular) * body.getAngularFactor();
    const float limit = rb.MaxAngularVelocity();
    if (spin.length2() > limit * limit) spin *= limit / spin.length();
    body.setAngularVelocity(spin);
}

glm::vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    return rb.slot < 0 ? rb.velocity : ToGlm(impl->EntryOf(rb).body->getLinearVelocity());
}

glm::vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    return rb.slot < 0 ? rb.angularVelocity : ToGlm(impl->EntryOf(rb).body->getAngularVelocity());
}

glm::vec3 PhysicsWorld::BodyPosition(const Rigidbody& rb) const {
    if (rb.slot < 0) return rb.GetTransform().Position();
    const BodyEntry& b = impl->EntryOf(rb);
    if (b.syncedVersion != rb.GetTransform().Version()) return rb.GetTransform().Position();
    return ToGlm(b.ObjectPose().getOrigin());
}

glm::quat PhysicsWorld::BodyRotation(const Rigidbody& rb) const {
    if (rb.slot < 0) return rb.GetTransform().Rotation();
    const BodyEntry& b = impl->EntryOf(rb);
    if (b.syncedVersion != rb.GetTransform().Version()) return rb.GetTransform().Rotation();
    return ToGlm(b.ObjectPose().getRotation());
}

void PhysicsWorld::MoveBody(Rigidbody& rb, const glm::vec3* position, const glm::quat* rotation) {
    ++impl->edits;
    // The transform carries the move; the next sync takes it into Bullet (kinematic bodies sweep).
    Transform& t = rb.GetTransform();
    t.SetPositionAndRotation(position ? *position : rb.Position(),
                             rotation ? *rotation : rb.Rotation());
}

void PhysicsWorld::AddBodyForce(Rigidbody& rb, const glm::vec3& force, bool impulse) {
    if (rb.slot < 0 || rb.IsKinematic()) return;
    btRigidBody& body = *impl->EntryOf(rb).body;
    if (impulse)
        body.applyCentralImpulse(ToBt(force));
    else
        body.applyCentralForce(ToBt(force));
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& collider) const {
    if (collider.slot < 0) return nullptr;
    const int body = impl->EntryOf(collider).body;
    return body >= 0 ? impl->BodyAt(body).component : nullptr;
}

// ---------------------------------------------------------------- [queries]

// The broadphase side of a query: a body passes when any of its solid parts might.
bool PhysicsWorld::Impl::MayPass(const btBroadphaseProxy* proxy, int layerMask,
                                 QueryTriggers triggers) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex2() == kKindBody)
        return (BodyAt(object->getUserIndex()).layers & layerMask) != 0;
    return object->getUserIndex2() == kKindCollider &&
           Accepts(ColliderAt(object->getUserIndex()), layerMask, triggers);
}

// Every accepted collider on the ray, each once at its nearest hit.
struct PhysicsWorld::Impl::RayCollector : btCollisionWorld::RayResultCallback {
    const Impl* impl = nullptr;
    int layerMask = 0;
    QueryTriggers triggers = QueryTriggers::Collide;
    std::vector<RaycastHit>* hits = nullptr;
    glm::vec3 from{0.0f}, to{0.0f};
    float length = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl->MayPass(proxy, layerMask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const int slot = impl->ResolveSlot(r.m_collisionObject, child);
        if (slot < 0 || !Accepts(impl->ColliderAt(slot), layerMask, triggers))
            return m_closestHitFraction;
        btVector3 normal = normalInWorld ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        if (normal.length2() > 0) normal.normalize();
        RaycastHit h;
        h.collider = impl->ColliderAt(slot).box;
        h.distance = r.m_hitFraction * length;
        h.point = glm::mix(from, to, r.m_hitFraction);
        h.normal = ToGlm(normal);
        auto same = std::find_if(hits->begin(), hits->end(),
                                 [&](const RaycastHit& x) { return x.collider == h.collider; });
        if (same == hits->end())
            hits->push_back(h);
        else if (h.distance < same->distance)
            *same = h;
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep looking: every hit is wanted
    }
};

// Every accepted collider touching the probe box, each once.
struct PhysicsWorld::Impl::BoxCollector : btCollisionWorld::ContactResultCallback {
    const Impl* impl = nullptr;
    const btCollisionObject* probe = nullptr;
    int layerMask = 0;
    QueryTriggers triggers = QueryTriggers::Collide;
    std::vector<Collider*>* results = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl->MayPass(proxy, layerMask, triggers);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (cp.getDistance() > kTouchTolerance) return 0;
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        int child = probeFirst ? index1 : index0;
        if (child < 0) child = other->m_index;
        const int slot = impl->ResolveSlot(other->getCollisionObject(), child);
        if (slot < 0 || !Accepts(impl->ColliderAt(slot), layerMask, triggers)) return 0;
        Collider* collider = impl->ColliderAt(slot).box;
        if (std::find(results->begin(), results->end(), collider) == results->end())
            results->push_back(collider);
        return 0;
    }
};

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           int layerMask, QueryTriggers triggers, RaycastHit* hit) {
    RaycastAll(origin, direction, maxDistance, layerMask, triggers, impl->rayScratch);
    if (impl->rayScratch.empty()) return false;
    if (hit) *hit = impl->rayScratch.front();
    return true;
}

size_t PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                float maxDistance, int layerMask, QueryTriggers triggers,
                                std::vector<RaycastHit>& hits) {
    hits.clear();
    const float length = std::min(maxDistance, kLongestRay);
    if (glm::dot(direction, direction) < 1e-12f || !(length > 0)) return 0;
    impl->Sync(false);
    Impl::RayCollector collector;
    collector.impl = impl.get();
    collector.layerMask = layerMask;
    collector.triggers = triggers;
    collector.hits = &hits;
    collector.from = origin;
    collector.to = origin + glm::normalize(direction) * length;
    collector.length = length;
    impl->dynamics.rayTest(ToBt(collector.from), ToBt(collector.to), collector);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits.size();
}

size_t PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                const glm::quat& rotation, int layerMask, QueryTriggers triggers,
                                std::vector<Collider*>& results) {
    results.clear();
    impl->Sync(false);
    // a probe that never joins the world: Bullet tests it against the broadphase directly
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), glm::vec3(kMinHalfExtent))));
    box.setMargin(0);
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(ToBt(glm::normalize(rotation)), ToBt(center)));
    Impl::BoxCollector collector;
    collector.impl = impl.get();
    collector.probe = &probe;
    collector.layerMask = layerMask;
    collector.triggers = triggers;
    collector.results = &results;
    impl->dynamics.contactTest(&probe, collector);
    return results.size();
}

}  // namespace engine
