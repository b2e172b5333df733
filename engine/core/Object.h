// Object identity and weak handles.
//
// Every scene object and component is an Object with a slot in one table. A Ref<T> holds the
// slot and the generation it saw; once the object is destroyed the slot's generation moves on
// and every Ref to it reads as empty. Raw pointers to objects must not outlive a frame; keep
// Refs in fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace pl {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    // Unique for the life of the process (slot and generation packed).
    uint64_t InstanceId() const { return (uint64_t(gen_) << 32) | slot_; }
    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return gen_; }

protected:
    Object();

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

namespace detail {
struct SlotEntry {
    Object* ptr = nullptr;
    uint32_t gen = 0;
};
// The slot table's entries as they stand (Object.cpp republishes them whenever the table
// grows), so that a lookup, which every Ref makes, is a bounds check and a load.
inline const SlotEntry* g_slots = nullptr;
inline size_t g_slotCount = 0;

// Objects destroyed so far: while it stands, every Ref that was set still reads as set.
inline uint64_t g_destroyedObjects = 0;

// Live object of a slot if its generation still matches, else nullptr.
inline Object* LookUp(uint32_t slot, uint32_t gen) {
    if (slot >= g_slotCount) return nullptr;
    const SlotEntry& s = g_slots[slot];
    return s.gen == gen ? s.ptr : nullptr;
}
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            slot_ = p->Slot();
            gen_ = p->Generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const {
        if (!gen_) return nullptr;
        Object* o = detail::LookUp(slot_, gen_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    // A Ref to a subclass if the object is one, else empty.
    template <class U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

    // Two Refs are equal when they were taken of the same object (or are both unset).
    bool SameAs(const Ref& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
    void Reset() { slot_ = gen_ = 0; }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// True when the handle is unset or its object is gone: "a destroyed instance counts as empty".
template <class T>
bool IsNull(const Ref<T>& r) { return !r; }
template <class T>
bool IsNull(const T* p) { return p == nullptr; }

}  // namespace pl
