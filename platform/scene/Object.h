#pragma once
// Object: the base of everything that game code can hold a Ref to (scene objects,
// components, data assets). Every live object has an id in the object table; when the
// object is destroyed its id stops resolving, which is what makes Ref<T> read empty.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Index into the object table plus the slot's generation; index 0 is "no object".
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    // The id as one number (for a SubscriberScope's tag) and back.
    std::uint64_t Packed() const { return std::uint64_t{generation} << 32 | index; }
    static ObjectId FromPacked(std::uint64_t packed) {
        return {static_cast<std::uint32_t>(packed), static_cast<std::uint32_t>(packed >> 32)};
    }
};

class Object;

namespace detail {
// A place in the object table: the object there, and how many objects have held it.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// The object table's places by index (platform/scene/Object.cpp hands them out); slot 0
// stays empty: it stands for "no object". Here so that resolving a Ref is inlined.
inline std::vector<ObjectSlot>& ObjectSlots() {
    static std::vector<ObjectSlot> slots{ObjectSlot{}};
    return slots;
}
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    ObjectId Id() const { return _id; }
    // False once the object has been destroyed (even while its memory still exists).
    bool IsAlive() const { return _id.index != 0; }

    // The live object with this id, or null.
    static Object* Find(ObjectId id) {
        const std::vector<detail::ObjectSlot>& slots = detail::ObjectSlots();
        if (id.index == 0 || id.index >= slots.size()) return nullptr;
        const detail::ObjectSlot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // Number of live objects (for tests and diagnostics).
    static std::size_t LiveCount();

protected:
    friend struct LifecycleAccess;
    // Takes the object out of the table: every Ref to it reads empty from now on.
    void Unregister();

private:
    std::string _name;
    ObjectId _id;
};

}  // namespace engine
