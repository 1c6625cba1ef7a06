/*
 * Gives each object an entry in one shared slot table, so that handles can find it by index and
 * notice when it is gone. Construction takes a freed slot if there is one, otherwise a new one.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/ObjRef.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

uint32_t Acquire(Object* object, uint32_t& generation) {
    SlotTable& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = object;
    generation = t.slots[index].generation;
    return index;
}

}  // namespace

Object::Object() { _slot = Acquire(this, _generation); }
Object::Object(std::string name) : _name(std::move(name)) { _slot = Acquire(this, _generation); }
Object::Object(const Object& other) : _name(other._name) { _slot = Acquire(this, _generation); }

Object::~Object() { ReleaseSlot(); }

void Object::ReleaseSlot() {
    _destroyed = true;
    SlotTable& t = Table();
    // Runs a second time from the destructor if the slot was released earlier. By then another
    // object may own the slot, and it must keep it.
    if (_slot >= t.slots.size() || t.slots[_slot].object != this) return;
    t.slots[_slot].object = nullptr;
    // Outdates old handles before the slot is reused: one holding slot 4, generation 1 reads null
    // once the slot is at generation 2.
    ++t.slots[_slot].generation;
    t.free.push_back(_slot);
}

namespace detail {

Object* ResolveSlot(uint32_t slot, uint32_t generation) {
    SlotTable& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace detail
}  // namespace engine
