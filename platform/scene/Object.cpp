/*
 * Hands out and takes back places in the object table: construction claims one, and the destructor
 * or an earlier Unregister gives it up, after which old ids find nothing.
 */
#include "platform/scene/Object.h"

#include <vector>

namespace engine {
namespace {

struct ObjectTable {
    std::vector<detail::ObjectSlot>& slots = detail::ObjectSlots();
    std::vector<std::uint32_t> free;
    std::size_t live = 0;

    ObjectId Add(Object* object) {
        std::uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back(detail::ObjectSlot{});
        }
        slots[index].object = object;
        ++live;
        return ObjectId{index, slots[index].generation};
    }

    // With slot 3 at generation 1, removal leaves 2: the old id {3, 1} no longer matches, and the
    // slot's next holder gets {3, 2}.
    void Remove(ObjectId id) {
        detail::ObjectSlot& slot = slots[id.index];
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
    // The id is already zero if Unregister ran before the destructor, so the slot is not freed
    // twice.
    if (_id.index == 0) return;
    Table().Remove(_id);
    _id = ObjectId{};
}

std::size_t Object::LiveCount() { return Table().live; }

}  // namespace engine
