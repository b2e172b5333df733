/*
 * Reads and writes typed values in Prefs, with the type of a key's registered default choosing the
 * entry format. Get and Set look up that default and compare types before touching the store. Read
 * then turns the entry back into the default's type, and the templated Get unwraps it. Read and
 * Set must treat each type alike, or stored values no longer read back.
 */
#include "Scripts/Other/Extentions/ExtensionData.h"

#include "Scripts/Main/GameController.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "engine/prefs/Prefs.h"

namespace pl {

const char* TypeName(size_t index) {
    // In the order of DataValue's alternatives, since the variant's index selects the name; index
    // must be below 10.
    static constexpr const char* kNames[] = {"bool",    "int",        "float",      "text",    "Vector2",
                                             "Vector2Int", "Vector3", "Vector3Int", "Vector4", "Color"};
    return kNames[index];
}

namespace ExtensionData {

namespace {

// The name of the store entry: the key's text, or its number when ToString gives an empty text. If
// either changes, values saved under the old name are no longer found.
std::string KeyText(Data key) {
    const char* k = ToString(key);
    return *k ? k : std::to_string(int(key));
}

// The pointer leads into the table, so it is valid only while that entry exists.
const DataValue* DefaultOf(Data key, const DataTable& defaults) {
    const auto it = defaults.find(key);
    return it == defaults.end() ? nullptr : &it->second;
}

// The text form of a vector or colour value (ExtensionTypeCast::Str).
std::string TextForm(const DataValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            // These four types have entries of their own and are handled by Read and Set before
            // they call this, so the empty result is not stored.
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                          std::is_same_v<T, std::string>)
                return {};
            else
                return ExtensionTypeCast::Str(x);
        },
        v);
}

// A vector or colour value of the type with index `index`, read from its text form.
DataValue ParseForm(size_t index, std::string_view text) {
    // Expects an index of a vector or colour type; the default branch stands for Color, the one
    // such type without a case.
    switch (index) {
        case DataIndex<Vector2>(): return ExtensionTypeCast::V2(text);
        case DataIndex<Vector2Int>(): return ExtensionTypeCast::V2I(text);
        case DataIndex<Vector3>(): return ExtensionTypeCast::V3(text);
        case DataIndex<Vector3Int>(): return ExtensionTypeCast::V3I(text);
        case DataIndex<Vector4>(): return ExtensionTypeCast::V4(text);
        default: return ExtensionTypeCast::Col(text);
    }
}

}  // namespace

// The default serves twice: its type picks the branch, and its value is the fallback passed to
// Prefs.
std::optional<DataValue> Read(Data key, const DataTable& defaults) {
    const DataValue* def = DefaultOf(key, defaults);
    if (!def) return std::nullopt;
    const std::string k = KeyText(key);
    if (const bool* b = std::get_if<bool>(def)) return Prefs::GetInt(k, *b ? 1 : 0) == 1;
    if (const int32_t* i = std::get_if<int32_t>(def)) return Prefs::GetInt(k, *i);
    if (const float* f = std::get_if<float>(def)) return Prefs::GetFloat(k, *f);
    if (const std::string* s = std::get_if<std::string>(def)) return Prefs::GetString(k, *s);
    // An absent entry comes back as its default after a pass through the text form, so a
    // colour default reads rounded to three decimals like a stored one.
    const std::string text = Prefs::GetString(k, TextForm(*def));
    // The error is raised again with the key in front, because the parser sees only the text and
    // cannot tell which entry is bad.
    try {
        return ParseForm(def->index(), text);
    } catch (const ParseError& e) {
        throw ParseError("data key " + k + ": " + e.what());
    }
}

std::optional<DataValue> Read(Data key) { return Read(key, GameController::Datas()); }

DataValue Get(Data key, size_t index, const DataTable& defaults) {
    const DataValue* def = DefaultOf(key, defaults);
    if (!def) {
        if (index == DataIndex<std::string>()) return std::string();
        throw CastError("data key " + KeyText(key) + " has no default, so it has no value");
    }
    // Checked against the default before the store is read, so a wrong type fails even when
    // nothing is saved yet.
    if (def->index() != index)
        throw CastError("data key " + KeyText(key) + " holds a " + TypeName(*def) + ", not a " + TypeName(index));
    // Dereferencing is valid because Read returns nullopt only for a key without a default, which
    // was ruled out above.
    return *Read(key, defaults);
}

template <DataType T>
T Get(Data key, const DataTable& defaults) {
    return std::get<T>(Get(key, DataIndex<T>(), defaults));
}

template <DataType T>
T Get(Data key) {
    return Get<T>(key, GameController::Datas());
}

void Set(Data key, const DataValue& value, const DataTable& defaults) {
    const DataValue* def = DefaultOf(key, defaults);
    // Comes before the type check, so an unregistered key is ignored silently whatever the value's
    // type.
    if (!def) return;
    if (def->index() != value.index())
        throw CastError("data key " + KeyText(key) + " holds a " + TypeName(*def) + ", not a " + TypeName(value));
    const std::string k = KeyText(key);
    // The type test above makes value hold the key's own type, so branching on value here matches
    // Read's branching on the default. Vectors and colours fall through to the text form that
    // ParseForm reads.
    if (const bool* b = std::get_if<bool>(&value)) Prefs::SetInt(k, *b ? 1 : 0);
    else if (const int32_t* i = std::get_if<int32_t>(&value)) Prefs::SetInt(k, *i);
    else if (const float* f = std::get_if<float>(&value)) Prefs::SetFloat(k, *f);
    else if (const std::string* s = std::get_if<std::string>(&value)) Prefs::SetString(k, *s);
    else Prefs::SetString(k, TextForm(value));
}

void Set(Data key, const DataValue& value) { Set(key, value, GameController::Datas()); }

// The ten value types.
#define PL_DATA_GET(T)                                \
    template T Get<T>(Data key, const DataTable& d); \
    template T Get<T>(Data key);
// The bodies of the templated Get are in this source file only, so a type left out here fails to
// link in other files. A new value type also needs its place in DataValue, DataType, the name
// table and ParseForm.
PL_DATA_GET(bool)
PL_DATA_GET(int32_t)
PL_DATA_GET(float)
PL_DATA_GET(std::string)
PL_DATA_GET(Vector2)
PL_DATA_GET(Vector2Int)
PL_DATA_GET(Vector3)
PL_DATA_GET(Vector3Int)
PL_DATA_GET(Vector4)
PL_DATA_GET(Color)
#undef PL_DATA_GET

}  // namespace ExtensionData
}  // namespace pl
