#pragma once
// Engine-internal: the collision world behind the colliders (Bullet, with no dynamics).
// It keeps one body per collider that takes part, places the bodies where their
// colliders are, runs detection and reports the pairs that began touching. It calls no
// hooks: the physics module hands the reported pairs to the behaviours afterwards, so
// that hooks never run while Bullet is inside a query. Not for game code.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/scene/Ref.h"

namespace engine {

class Collider;
struct PhysicsBody;

// A pair of colliders that began touching in this detection.
struct ContactBegin {
    Ref<Collider> first;   // of the two, the one that joined the world first
    Ref<Collider> second;
    bool trigger = false;  // either collider is a trigger
    // Solid pairs only: the touching points, with normals from `second` toward `first`.
    std::vector<ContactPoint> contacts;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A collider starts or stops taking part (from its OnEnable and OnDisable). Safe at
    // any time outside Detect, also from inside contact hooks.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    int BodyCount() const { return static_cast<int>(_bodies.size()); }

    // Moves every body to its collider's current place and size, runs detection, and
    // replaces `begins` with the pairs that touch now and did not in the last Detect,
    // ordered by when their colliders joined the world. A pair counts only if it can
    // report: its layers collide and at least one collider has a rigid body, not both
    // the same one.
    void Detect(std::vector<ContactBegin>& begins);

private:
    struct Bullet;
    struct Touch;

    void GatherTouching();
    void CollectBegins(std::vector<ContactBegin>& begins) const;

    std::unique_ptr<Bullet> _bullet;
    std::vector<std::unique_ptr<PhysicsBody>> _bodies;
    std::vector<Touch> _touching;          // this detection, sorted by pair key
    std::vector<std::uint64_t> _previous;  // pair keys of the last detection, sorted
    std::uint32_t _nextSerial = 1;
};

}  // namespace engine
