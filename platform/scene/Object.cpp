/*
 * Registers objects in one shared table under ids of slot index plus generation, so that Find
 * returns null for an id whose object has been unregistered, even after its slot is reused.
 */
#include "platform/scene/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: it stands for "no object"
    std::vector<std::uint32_t> free;
    std::size_t live = 0;

    ObjectId Add(Object* object) {
        std::uint32_t index;
        // The last freed slot is reused first and keeps its raised generation: slot 3 freed at
        // generation 1 returns as {3, 2}, so {3, 1} finds nothing.
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back(Slot{});
        }
        slots[index].object = object;
        ++live;
        return ObjectId{index, slots[index].generation};
    }

    void Remove(ObjectId id) {
        Slot& slot = slots[id.index];
        slot.object = nullptr;
        ++slot.generation;  // old ids of this slot never resolve again
        free.push_back(id.index);
        --live;
    }
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() : _id(Table().Add(this)) {}

Object::~Object() { Unregister(); }

void Object::Unregister() {
    // Index 0 means already unregistered, so the destructor can follow an earlier call without
    // freeing the slot twice.
    if (_id.index == 0) return;
    Table().Remove(_id);
    _id = ObjectId{};
}

Object* Object::Find(ObjectId id) {
    if (id.index == 0) return nullptr;
    ObjectTable& table = Table();
    if (id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return Table().live; }

}  // namespace engine
