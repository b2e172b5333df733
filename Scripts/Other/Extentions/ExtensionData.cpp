#include "Scripts/Other/Extentions/ExtensionData.h"

#include "Scripts/Main/GameController.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "engine/prefs/Prefs.h"

namespace pl {

const char* TypeName(const DataValue& v) {
    static constexpr const char* kNames[] = {"bool",    "int",        "float",      "text",    "Vector2",
                                             "Vector2Int", "Vector3", "Vector3Int", "Vector4", "Color"};
    return kNames[v.index()];
}

namespace ExtensionData {

namespace {

std::string KeyText(Data key) {
    const char* k = ToString(key);
    return *k ? k : std::to_string(int(key));
}

const DataValue* DefaultOf(Data key, const DataTable& defaults) {
    const auto it = defaults.find(key);
    return it == defaults.end() ? nullptr : &it->second;
}

}  // namespace

std::optional<DataValue> Read(Data key, const DataTable& defaults) {
    const DataValue* def = DefaultOf(key, defaults);
    if (!def) return std::nullopt;
    const std::string k = KeyText(key);
    return std::visit(
        [&](const auto& d) -> DataValue {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, bool>) {
                return Prefs::GetInt(k, d ? 1 : 0) == 1;
            } else if constexpr (std::is_same_v<T, int32_t>) {
                return Prefs::GetInt(k, d);
            } else if constexpr (std::is_same_v<T, float>) {
                return Prefs::GetFloat(k, d);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return Prefs::GetString(k, d);
            } else {
                // An absent entry comes back as its default after a pass through the text form,
                // so a colour default reads rounded to three decimals like a stored one.
                const std::string text = Prefs::GetString(k, ExtensionTypeCast::Str(d));
                try {
                    if constexpr (std::is_same_v<T, Vector2>) return ExtensionTypeCast::V2(text);
                    else if constexpr (std::is_same_v<T, Vector2Int>) return ExtensionTypeCast::V2I(text);
                    else if constexpr (std::is_same_v<T, Vector3>) return ExtensionTypeCast::V3(text);
                    else if constexpr (std::is_same_v<T, Vector3Int>) return ExtensionTypeCast::V3I(text);
                    else if constexpr (std::is_same_v<T, Vector4>) return ExtensionTypeCast::V4(text);
                    else return ExtensionTypeCast::Col(text);
                } catch (const ParseError& e) {
                    throw ParseError("data key " + k + ": " + e.what());
                }
            }
        },
        *def);
}

std::optional<DataValue> Read(Data key) { return Read(key, GameController::Datas()); }

template <DataType T>
T Get(Data key, const DataTable& defaults) {
    const DataValue* def = DefaultOf(key, defaults);
    if (!def) {
        if constexpr (std::is_same_v<T, std::string>) return std::string();
        throw CastError("data key " + KeyText(key) + " has no default, so it has no value");
    }
    if (!std::holds_alternative<T>(*def))
        throw CastError("data key " + KeyText(key) + " holds a " + TypeName(*def) + ", not a " +
                        TypeName(DataValue(T{})));
    return std::get<T>(*Read(key, defaults));
}

template <DataType T>
T Get(Data key) {
    return Get<T>(key, GameController::Datas());
}

void Set(Data key, const DataValue& value, const DataTable& defaults) {
    const DataValue* def = DefaultOf(key, defaults);
    if (!def) return;
    if (def->index() != value.index())
        throw CastError("data key " + KeyText(key) + " holds a " + TypeName(*def) + ", not a " + TypeName(value));
    const std::string k = KeyText(key);
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) Prefs::SetInt(k, v ? 1 : 0);
            else if constexpr (std::is_same_v<T, int32_t>) Prefs::SetInt(k, v);
            else if constexpr (std::is_same_v<T, float>) Prefs::SetFloat(k, v);
            else if constexpr (std::is_same_v<T, std::string>) Prefs::SetString(k, v);
            else Prefs::SetString(k, ExtensionTypeCast::Str(v));
        },
        value);
}

void Set(Data key, const DataValue& value) { Set(key, value, GameController::Datas()); }

// The ten value types.
#define PL_DATA_GET(T)                                \
    template T Get<T>(Data key, const DataTable& d); \
    template T Get<T>(Data key);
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
