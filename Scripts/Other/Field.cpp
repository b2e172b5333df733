/*
 * Keeps one process-wide table of field descriptions, filled by the Put overloads and read by the
 * lookups. The vector owns the entries, while the map indexes them by owner type and name. Neither
 * lookup nor registration takes a lock.
 */
#include "Scripts/Other/Field.h"

#include <map>
#include <utility>
#include <vector>

namespace pl::Fields {

namespace {
struct Registry {
    std::vector<std::unique_ptr<FieldInfo>> fields;  // registration order; pointers stay valid
    std::map<std::pair<std::type_index, std::string>, FieldInfo*, std::less<>> byName;
};

// Built on first use, so that static initialisers in other source files can register fields in
// whatever order they run.
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

const FieldInfo& Put(FieldInfo info) {
    Registry& r = Reg();
    // Copied before info is moved from, since the insertion below still needs it.
    const auto key = std::make_pair(info.OwnerType(), info.Name());
    // Replacing assigns into the existing object, so pointers handed out earlier stay valid and
    // see the new accessors.
    if (auto it = r.byName.find(key); it != r.byName.end()) {
        *it->second = std::move(info);
        return *it->second;
    }
    r.fields.push_back(std::make_unique<FieldInfo>(std::move(info)));
    r.byName.emplace(key, r.fields.back().get());
    return *r.fields.back();
}

const FieldInfo& Put(const char* name, std::type_index owner, std::type_index field, bool isStatic,
                     FieldInfo::Getter get, FieldInfo::Setter set, FieldInfo::Caster cast) {
    return Put(FieldInfo(name, owner, field, isStatic, std::move(get), std::move(set), std::move(cast)));
}

const FieldInfo* Find(std::type_index owner, std::string_view name) {
    const Registry& r = Reg();
    auto it = r.byName.find(std::make_pair(owner, std::string(name)));
    return it == r.byName.end() ? nullptr : it->second;
}

const FieldInfo* FindOn(const Object* owner, std::string_view name) {
    if (!owner) return nullptr;
    if (const FieldInfo* own = Find(typeid(*owner), name)) return own;
    // Base-class fields come second, so one registered for the exact runtime type wins.
    for (const auto& f : Reg().fields)
        if (f->Name() == name && f->Accepts(owner)) return f.get();
    return nullptr;
}

std::vector<const FieldInfo*> All(std::type_index owner) {
    std::vector<const FieldInfo*> out;
    for (const auto& f : Reg().fields)
        if (f->OwnerType() == owner) out.push_back(f.get());
    return out;
}

}  // namespace pl::Fields
