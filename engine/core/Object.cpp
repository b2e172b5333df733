#include "engine/core/Object.h"

namespace pl {

namespace {
struct Entry {
    Object* ptr = nullptr;
    uint32_t gen = 0;
};
struct Table {
    std::vector<Entry> slots{Entry{}};  // slot 0 is never used, so an unset Ref reads empty
    std::vector<uint32_t> freeSlots;
};
// Never destroyed: objects still alive at exit (kept across loads) unregister into it.
Table& TheTable() {
    static Table& t = *new Table;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = TheTable();
    if (!t.freeSlots.empty()) {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = uint32_t(t.slots.size());
        t.slots.push_back({});
    }
    Entry& s = t.slots[slot_];
    s.gen = s.gen + 1 ? s.gen + 1 : 1;  // generation 0 means unset
    gen_ = s.gen;
    s.ptr = this;
}

Object::~Object() {
    Table& t = TheTable();
    t.slots[slot_].ptr = nullptr;
    t.freeSlots.push_back(slot_);
}

Object* detail::LookUp(uint32_t slot, uint32_t gen) {
    const Table& t = TheTable();
    if (slot >= t.slots.size()) return nullptr;
    const Entry& s = t.slots[slot];
    return s.gen == gen ? s.ptr : nullptr;
}

}  // namespace pl
