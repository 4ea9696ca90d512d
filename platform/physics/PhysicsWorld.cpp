#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace engine {

// One collider's body in the Bullet world. Each body has its own shape, because Bullet
// keeps sizes in the shape and every collider has its own size.
struct PhysicsBody {
    Collider* collider = nullptr;
    const SphereCollider* sphere = nullptr;  // exactly one of sphere and box is set
    const BoxCollider* box = nullptr;
    std::uint32_t serial = 0;  // order of joining; orders pairs and names them
    std::size_t index = 0;     // slot in PhysicsWorld::_bodies
    std::unique_ptr<btConvexInternalShape> shape;
    btCollisionObject object;
    // What Bullet was last given, so that bodies that did not move cost nothing.
    Vector3 center{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 extents{0.0f};
    // What they were made from: the transform's change count and the collider's own
    // values. While these stay, the world values stay, and the body is not looked at.
    std::uint32_t transformChanges = 0;
    Vector3 localCenter{0.0f};
    Vector3 localSize{0.0f};  // a sphere's radius in x
    bool placed = false;
    // The collider's rigid body, and the chain of objects it was found along: each
    // object's id and components version, from the collider's own object up to the root.
    // The body stays while that chain does (no object in it changed its parent or gained
    // or lost a component), so that nothing else in the scene makes it be looked for again.
    static constexpr int kChainKept = 8;
    RigidBody* rigidBody = nullptr;
    std::array<std::uint64_t, kChainKept> chainIds{};
    std::array<std::uint32_t, kChainKept> chainVersions{};
    int chainLength = -1;  // -1: not looked for yet; deeper chains are looked for each time

    bool ChainHolds() const {
        int depth = 0;
        for (const Transform* at = &collider->GetTransform(); at; at = at->Parent(), ++depth) {
            if (depth >= chainLength) return false;
            const SceneObject& object = at->Owner();
            if (chainIds[depth] != object.Id().Packed() || chainVersions[depth] != object.ComponentsVersion()) return false;
        }
        return depth == chainLength;
    }

    // The hierarchy's version when the body was last known to be right: while no object
    // anywhere has changed its parent or its components, there is nothing to walk.
    std::uint64_t checkedAt = 0;

    RigidBody* AttachedRigidBody() {
        const std::uint64_t hierarchy = SceneObject::HierarchyVersion();
        if (hierarchy == checkedAt) return rigidBody;
        checkedAt = hierarchy;
        if (ChainHolds()) return rigidBody;
        rigidBody = collider->AttachedRigidBody();
        int depth = 0;
        for (const Transform* at = &collider->GetTransform(); at; at = at->Parent(), ++depth) {
            if (depth == kChainKept) {
                chainLength = -1;
                return rigidBody;
            }
            chainIds[depth] = at->Owner().Id().Packed();
            chainVersions[depth] = at->Owner().ComponentsVersion();
        }
        chainLength = depth;
        return rigidBody;
    }
};

// Bullet keeps pools of contact manifolds and pair algorithms, 4096 of each by default,
// written through when they are made (some megabytes of memory that the process carries to
// its end). A scene of the game has a few dozen touching pairs at a time; past the pools'
// size Bullet takes more from the heap.
namespace {
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

bool CanReport(PhysicsBody& a, PhysicsBody& b);

// Pairs that could never report (layers that do not collide, no rigid body, one body)
// are left out before the narrow phase rather than after it.
class ReportingDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override {
        if (!btCollisionDispatcher::needsCollision(body0, body1)) return false;
        return CanReport(*static_cast<PhysicsBody*>(body0->getUserPointer()), *static_cast<PhysicsBody*>(body1->getUserPointer()));
    }
};

}  // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    ReportingDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

struct PhysicsWorld::Touch {
    std::uint64_t key;
    const PhysicsBody* first;
    const PhysicsBody* second;
    const btPersistentManifold* manifold;
};

namespace {

// Degenerate shapes (a collider scaled to zero) upset the narrow phase; the smallest
// size keeps them a point that can still touch.
constexpr float kSmallestExtent = 1e-6f;

std::uint64_t PairKey(std::uint32_t first, std::uint32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | second;
}

btVector3 ToBullet(Vector3 v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBullet(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) { return Finite(Vector3(q.x, q.y, q.z)) && std::isfinite(q.w); }

Vector3 ExtentsOf(const PhysicsBody& body) {
    Vector3 extents = body.sphere ? Vector3(body.sphere->WorldRadius()) : body.box->WorldSize() * 0.5f;
    return glm::max(extents, Vector3(kSmallestExtent));
}

Vector3 LocalSizeOf(const PhysicsBody& body) { return body.sphere ? Vector3(body.sphere->Radius()) : body.box->Size(); }

// Gives Bullet the collider's current pose and size; false when nothing changed.
bool Place(PhysicsBody& body) {
    const std::uint32_t changes = body.collider->GetTransform().WorldChangeCount();
    const Vector3 localCenter = body.collider->Center(), localSize = LocalSizeOf(body);
    if (body.placed && changes == body.transformChanges && localCenter == body.localCenter && localSize == body.localSize)
        return false;
    body.transformChanges = changes;
    body.localCenter = localCenter;
    body.localSize = localSize;
    body.placed = true;
    Vector3 center = body.collider->WorldCenter();
    Quaternion rotation = body.collider->WorldRotation();
    Vector3 extents = ExtentsOf(body);
    if (center == body.center && rotation == body.rotation && extents == body.extents) return false;
    // A transform gone to infinity or NaN would make Bullet drop the body for good;
    // it stays where it was until its transform is sane again.
    if (!Finite(center) || !Finite(extents) || !Finite(rotation)) return false;
    body.center = center;
    body.rotation = rotation;
    body.extents = extents;
    if (body.sphere)
        static_cast<btSphereShape&>(*body.shape).setUnscaledRadius(extents.x);
    else
        body.shape->setImplicitShapeDimensions(ToBullet(extents));
    body.object.setWorldTransform(
        btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(center)));
    return true;
}

std::unique_ptr<btConvexInternalShape> MakeShape(bool sphere) {
    if (sphere) return std::make_unique<btSphereShape>(kSmallestExtent);
    auto box = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    // No margin: the box's extents are exactly the collider's (Bullet otherwise rounds
    // the corners by its margin).
    box->setMargin(0.0f);
    box->setImplicitShapeDimensions(btVector3(kSmallestExtent, kSmallestExtent, kSmallestExtent));
    return box;
}

bool CanReport(PhysicsBody& a, PhysicsBody& b) {
    if (!Physics::LayersCollide(a.collider->Owner().Layer(), b.collider->Owner().Layer())) return false;
    RigidBody* bodyA = a.AttachedRigidBody();
    RigidBody* bodyB = b.AttachedRigidBody();
    if (!bodyA && !bodyB) return false;
    return bodyA != bodyB;  // the colliders of one body are one shape: they never touch
}

}  // namespace

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    while (!_bodies.empty()) Remove(*_bodies.back()->collider);
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider._body) return;
    // Bullet's world (pools of a few megabytes) is made when a scene first needs it, not
    // while the game starts.
    if (!_bullet) _bullet = std::make_unique<Bullet>();
    auto body = std::make_unique<PhysicsBody>();
    body->collider = &collider;
    body->sphere = dynamic_cast<const SphereCollider*>(&collider);
    body->box = dynamic_cast<const BoxCollider*>(&collider);
    body->serial = _nextSerial++;
    body->index = _bodies.size();
    body->shape = MakeShape(body->sphere != nullptr);
    body->object.setCollisionShape(body->shape.get());
    body->object.setUserPointer(body.get());
    body->extents = Vector3(-1.0f);  // never a real size: the first Place always applies
    Place(*body);
    _bullet->world.addCollisionObject(&body->object);
    collider._body = body.get();
    _bodies.push_back(std::move(body));
}

void PhysicsWorld::Remove(Collider& collider) {
    PhysicsBody* body = collider._body;
    if (!body) return;
    // Also drops Bullet's pair and contact memory of the body; a later Add starts afresh.
    _bullet->world.removeCollisionObject(&body->object);
    collider._body = nullptr;
    std::size_t index = body->index;
    if (index + 1 != _bodies.size()) {
        std::swap(_bodies[index], _bodies.back());
        _bodies[index]->index = index;
    }
    _bodies.pop_back();
}

void PhysicsWorld::Detect(std::vector<ContactBegin>& begins) {
    if (!_bullet) {
        begins.clear();
        return;
    }
    btCollisionWorld& world = _bullet->world;
    for (auto& body : _bodies)
        if (Place(*body)) world.updateSingleAabb(&body->object);

    // Each detection starts from empty manifolds, so that every contact point below was
    // found in this step and none is a leftover of an earlier pose.
    btCollisionDispatcher& dispatcher = _bullet->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    world.computeOverlappingPairs();
    dispatcher.dispatchAllCollisionPairs(_bullet->broadphase.getOverlappingPairCache(), world.getDispatchInfo(),
                                         &dispatcher);

    GatherTouching();
    CollectBegins(begins);
    _previous.clear();
    for (const Touch& touch : _touching) _previous.push_back(touch.key);
    _touching.clear();  // its manifolds and bodies are only valid until the world changes
}

void PhysicsWorld::GatherTouching() {
    _touching.clear();
    btCollisionDispatcher& dispatcher = _bullet->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int p = 0; p < manifold->getNumContacts() && !touching; ++p)
            touching = manifold->getContactPoint(p).getDistance() <= 0.0f;
        if (!touching) continue;
        auto* a = static_cast<PhysicsBody*>(manifold->getBody0()->getUserPointer());
        auto* b = static_cast<PhysicsBody*>(manifold->getBody1()->getUserPointer());
        if (a->serial > b->serial) std::swap(a, b);
        if (!CanReport(*a, *b)) continue;
        _touching.push_back(Touch{PairKey(a->serial, b->serial), a, b, manifold});
    }
    std::sort(_touching.begin(), _touching.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
}

void PhysicsWorld::CollectBegins(std::vector<ContactBegin>& begins) const {
    begins.clear();
    for (const Touch& touch : _touching) {
        if (std::binary_search(_previous.begin(), _previous.end(), touch.key)) continue;
        ContactBegin& begin = begins.emplace_back();
        begin.first = touch.first->collider;
        begin.second = touch.second->collider;
        begin.trigger = touch.first->collider->IsTrigger() || touch.second->collider->IsTrigger();
        if (begin.trigger) continue;
        // Bullet's normal points from body 1 toward body 0.
        bool firstIsBody0 = touch.manifold->getBody0() == &touch.first->object;
        for (int p = 0; p < touch.manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = touch.manifold->getContactPoint(p);
            if (point.getDistance() > 0.0f) continue;
            Vector3 normal = FromBullet(point.m_normalWorldOnB);
            begin.contacts.push_back(ContactPoint{
                (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) * 0.5f,
                firstIsBody0 ? normal : -normal, point.getDistance()});
        }
    }
}

}  // namespace engine
