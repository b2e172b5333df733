#include "engine/core/Object.h"

namespace pl {

namespace {
using Entry = detail::SlotEntry;
struct Table {
    std::vector<Entry> slots{Entry{}};  // slot 0 is never used, so an unset Ref reads empty
    std::vector<uint32_t> freeSlots;
    void Publish() const {
        detail::g_slots = slots.data();
        detail::g_slotCount = slots.size();
    }
};
// Never destroyed: objects still alive at exit (kept across loads) unregister into it.
Table& TheTable() {
    static Table& t = []() -> Table& {
        Table* n = new Table;
        n->Publish();
        return *n;
    }();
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
        t.Publish();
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
    ++detail::g_destroyedObjects;
}

}  // namespace pl
