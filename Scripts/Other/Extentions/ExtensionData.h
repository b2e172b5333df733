// The game's persistent data store: typed values under the Data keys, kept in the engine's
// key-value store (Prefs). Each key has a registered default whose type decides how the value
// is stored and read back:
//
//   bool                 integer entry, 1 or 0 (any other integer reads as false)
//   32-bit integer       integer entry
//   32-bit float         float entry (not text)
//   text                 text entry, unchanged
//   vectors, colour      text entry in the text form of ExtensionTypeCast::Str
//
// There is no cache: every read goes to the store and every write goes straight to it. The
// defaults are GameController::Datas(); the overloads taking a table serve tools and tests.
//
// Errors are raised to the caller: a value or a read of another type than the key's is a
// CastError, a stored vector or colour text that is not a number list a ParseError.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include "Scripts/Main/Enum/Data.h"
#include "engine/core/Math.h"

namespace pl {

// A value that carries its type: a default of the table, or a value handed to Set.
using DataValue = std::variant<bool, int32_t, float, std::string, Vector2, Vector2Int, Vector3, Vector3Int, Vector4,
                               Color>;

// The defaults table: key -> default value, whose type is the key's value type.
using DataTable = std::map<Data, DataValue>;

// One of the ten value types the store knows.
template <class T>
concept DataType = std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                   std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector2Int> ||
                   std::is_same_v<T, Vector3> || std::is_same_v<T, Vector3Int> || std::is_same_v<T, Vector4> ||
                   std::is_same_v<T, Color>;

// A value, or a read, of another type than the key's.
class CastError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A text that should hold a number (or a list of them) but does not.
class ParseError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The place of T among DataValue's alternatives (its index()).
template <DataType T, size_t I = 0>
constexpr size_t DataIndex() {
    if constexpr (std::is_same_v<std::variant_alternative_t<I, DataValue>, T>)
        return I;
    else
        return DataIndex<T, I + 1>();
}

// "bool", "int", "float", "text", "Vector2", "Vector2Int", "Vector3", "Vector3Int", "Vector4", "Color":
// of a value, or of the alternative with that index.
const char* TypeName(size_t index);
inline const char* TypeName(const DataValue& v) { return TypeName(v.index()); }

namespace ExtensionData {

// The stored value of `key` typed by its default, or the default when the store has none;
// nullopt for a key without a default.
std::optional<DataValue> Read(Data key);
std::optional<DataValue> Read(Data key, const DataTable& defaults);

// The stored value of `key`, or its default. T must be the key's value type (CastError
// otherwise). A key without a default reads as "" for text and raises CastError otherwise.
template <DataType T>
T Get(Data key, const DataTable& defaults);
template <DataType T>
T Get(Data key);
// The same for the type with index `index` (a DataValue holding it), one function for every type.
DataValue Get(Data key, size_t index, const DataTable& defaults);

// Writes `value` under `key`. A key without a default writes nothing; a value of another type
// than the key's raises CastError and writes nothing.
void Set(Data key, const DataValue& value);
void Set(Data key, const DataValue& value, const DataTable& defaults);

}  // namespace ExtensionData
}  // namespace pl
