// Fields: a small registry of named fields, since C++ has no reflection. A type registers the
// fields that tools reach by name (the settings panel reads and writes the game controller's
// working values; VarTimeSet re-stamps a named VarTime field), and A::Field finds one by the
// owner's runtime type and the field's name.
//
//   // in the owner's .cpp, so that the registration is linked together with the owner:
//   static const bool kFields = (PL_FIELD(GameController, Score), PL_FIELD(GameController, turnCount), true);
//
// PL_FIELD takes static data members and instance data members alike. Values go in and out as
// std::any or typed; a value of another type than the field's throws std::bad_any_cast, an
// owner of another type than the field's std::invalid_argument. The fields of an engine object's
// base classes are found on it as well (A::Field(templateController, "gameTime") finds the game
// controller's field); for other polymorphic types Fields::Inherit<Derived, Base>() copies them.
#pragma once

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/Object.h"

namespace pl {

class FieldInfo {
public:
    using Getter = Function<std::any(const void* owner)>;
    using Setter = Function<void(void* owner, const std::any& value)>;
    // An engine object as the registered owner type (a base class's object included), or null.
    using Caster = Function<const void*(const Object* owner)>;

    FieldInfo(std::string name, std::type_index ownerType, std::type_index fieldType, bool isStatic, Getter get,
              Setter set, Caster cast = {})
        : name_(std::move(name)), ownerType_(ownerType), fieldType_(fieldType), isStatic_(isStatic),
          get_(std::move(get)), set_(std::move(set)), cast_(std::move(cast)) {}

    const std::string& Name() const { return name_; }
    std::type_index OwnerType() const { return ownerType_; }
    std::type_index FieldType() const { return fieldType_; }
    bool IsStatic() const { return isStatic_; }
    // The raw accessors, taking the owner as registered (no checks); for Inherit.
    const Getter& getter() const { return get_; }
    const Setter& setter() const { return set_; }
    // Whether owner is of the registered owner type or derives from it (engine objects only).
    bool Accepts(const Object* owner) const { return cast_ && owner && cast_(owner); }

    // The owner is the object whose field it is; a static field ignores it (null is fine).
    template <class O>
    std::any GetAny(const O* owner) const { return get_(Owner(owner)); }
    template <class O>
    void SetAny(O* owner, const std::any& value) const {
        if (value.type() != fieldType_) throw std::bad_any_cast();
        set_(const_cast<void*>(Owner(owner)), value);
    }
    template <class V, class O>
    V GetValue(const O* owner) const { return std::any_cast<V>(GetAny(owner)); }
    template <class V, class O>
    void SetValue(O* owner, V value) const { SetAny(owner, std::any(std::move(value))); }
    // Static fields, without an owner.
    std::any GetAny(std::nullptr_t) const { return GetAny(static_cast<const void*>(nullptr)); }
    void SetAny(std::nullptr_t, const std::any& value) const { SetAny(static_cast<void*>(nullptr), value); }
    template <class V>
    V GetValue(std::nullptr_t) const { return std::any_cast<V>(GetAny(nullptr)); }
    template <class V>
    void SetValue(std::nullptr_t, V value) const { SetAny(nullptr, std::any(std::move(value))); }

private:
    // The owner's most-derived object, which the accessors were registered for.
    template <class O>
    const void* Owner(const O* owner) const {
        if (isStatic_) return nullptr;
        if (!owner) throw std::invalid_argument("field '" + name_ + "' needs an owner");
        if constexpr (std::is_base_of_v<Object, O>) {
            if (cast_) {
                if (const void* p = cast_(owner)) return p;
                throw std::invalid_argument("field '" + name_ + "' does not belong to " + typeid(*owner).name());
            }
        }
        if constexpr (std::is_polymorphic_v<O>) {
            if (std::type_index(typeid(*owner)) != ownerType_)
                throw std::invalid_argument("field '" + name_ + "' does not belong to " + typeid(*owner).name());
            return dynamic_cast<const void*>(owner);
        } else {
            if (std::type_index(typeid(O)) != ownerType_)
                throw std::invalid_argument("field '" + name_ + "' does not belong to " + typeid(O).name());
            return owner;
        }
    }

    std::string name_;
    std::type_index ownerType_, fieldType_;
    bool isStatic_;
    Getter get_;
    Setter set_;
    Caster cast_;
};

namespace Fields {

// Registers (or replaces) the field `name` of Owner.
const FieldInfo& Put(FieldInfo info);
// The same from its parts: Add's calls make only their accessors, the rest is made here.
const FieldInfo& Put(const char* name, std::type_index owner, std::type_index field, bool isStatic,
                     FieldInfo::Getter get, FieldInfo::Setter set, FieldInfo::Caster cast);
// The field of that owner type and name, or null.
const FieldInfo* Find(std::type_index owner, std::string_view name);
// Every field registered for the owner type, in registration order.
std::vector<const FieldInfo*> All(std::type_index owner);
// The field of that name declared on owner's runtime type or one of its base classes (the first
// registered where two classes of its line declare the name), or null.
const FieldInfo* FindOn(const Object* owner, std::string_view name);

template <class Owner>
FieldInfo::Caster CasterOf() {
    if constexpr (std::is_base_of_v<Object, Owner>)
        return [](const Object* o) -> const void* { return dynamic_cast<const Owner*>(o); };
    else
        return {};
}

template <class Owner, class V>
const FieldInfo& Add(const char* name, V Owner::*member) {
    return Put(
        name, typeid(Owner), typeid(V), false,
        [member](const void* o) { return std::any(static_cast<const Owner*>(o)->*member); },
        [member](void* o, const std::any& v) { static_cast<Owner*>(o)->*member = std::any_cast<const V&>(v); },
        CasterOf<Owner>());
}

template <class Owner, class V>
const FieldInfo& Add(const char* name, V* variable) {
    return Put(
        name, typeid(Owner), typeid(V), true, [variable](const void*) { return std::any(*variable); },
        [variable](void*, const std::any& v) { *variable = std::any_cast<const V&>(v); }, CasterOf<Owner>());
}

// The fields of Base, now also found on a Derived owner.
template <class Derived, class Base>
void Inherit() {
    static_assert(std::is_base_of_v<Base, Derived>);
    // Derived* -> Base* may move the pointer, so the owner is converted before the base accessor.
    auto asBase = [](const void* o) -> const void* {
        return o ? static_cast<const Base*>(static_cast<const Derived*>(o)) : nullptr;
    };
    for (const FieldInfo* f : All(typeid(Base))) {
        Put(FieldInfo(
            f->Name(), typeid(Derived), f->FieldType(), f->IsStatic(),
            [get = f->getter(), asBase](const void* o) { return get(asBase(o)); },
            [set = f->setter(), asBase](void* o, const std::any& v) { set(const_cast<void*>(asBase(o)), v); },
            CasterOf<Derived>()));
    }
}

template <class Owner>
const FieldInfo* Find(std::string_view name) { return Find(typeid(Owner), name); }

// The field of a's runtime type or its base classes (the static type for a non-polymorphic
// one), or null.
template <class O>
const FieldInfo* Of(const O* a, std::string_view name) {
    if constexpr (std::is_base_of_v<Object, O>)
        return a ? FindOn(a, name) : Find(typeid(O), name);
    else if constexpr (std::is_polymorphic_v<O>)
        return a ? Find(typeid(*a), name) : Find(typeid(O), name);
    else
        return Find(typeid(O), name);
}

}  // namespace Fields
}  // namespace pl

// Registers a static or instance data member under its own name.
#define PL_FIELD(Owner, member) ::pl::Fields::Add<Owner>(#member, &Owner::member)
