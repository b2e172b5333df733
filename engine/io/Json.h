// The game's JSON: a small document type, one reader for every text from outside (the store, level
// files) and one writer for everything the game writes (the store, the state dump, the progress
// log). The reader is strict RFC 8259 JSON without recursion; what it accepts, the document it
// builds and the message it gives for a broken text are those of nlohmann::json 3.11, which the
// game used before (docs/performance.md, "What the download is made of": 36 KB of the page's
// code for the few shapes the game reads and writes). The writer writes compactly, numbers and
// strings as nlohmann's dump did (its float writer is the one part of nlohmann the game keeps),
// so every file and line the game writes stays the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pl {

// One JSON value. An object keeps its members in the order they came; a name given twice
// keeps its last value at its first place, as nlohmann's ordered_json does.
class JsonValue {
public:
    enum class Kind : unsigned char { Null, Bool, Integer, Unsigned, Float, String, Array, Object };
    using Member = std::pair<std::string, JsonValue>;

    JsonValue() noexcept : i_(0) {}
    JsonValue(std::nullptr_t) noexcept : i_(0) {}
    JsonValue(bool b) noexcept : kind_(Kind::Bool), b_(b) {}
    // A signed type is an integer, an unsigned type an unsigned number, as nlohmann keeps them.
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    JsonValue(T n) noexcept {
        if constexpr (std::is_signed_v<T>) kind_ = Kind::Integer, i_ = n;
        else kind_ = Kind::Unsigned, u_ = n;
    }
    JsonValue(double d) noexcept : kind_(Kind::Float), d_(d) {}
    JsonValue(std::string s) : kind_(Kind::String), s_(new std::string(std::move(s))) {}
    JsonValue(const char* s) : JsonValue(std::string(s)) {}
    static JsonValue Array() { return JsonValue(Kind::Array); }
    static JsonValue Object() { return JsonValue(Kind::Object); }

    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept : kind_(other.kind_), u_(other.u_) { other.kind_ = Kind::Null; }
    JsonValue& operator=(JsonValue other) noexcept {
        std::swap(kind_, other.kind_);
        std::swap(u_, other.u_);
        return *this;
    }
    ~JsonValue() { Free(); }

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }  // signed or not
    bool IsUnsigned() const { return kind_ == Kind::Unsigned; }
    bool IsFloat() const { return kind_ == Kind::Float; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    // Each for its own kind only.
    bool AsBool() const { return b_; }
    std::int64_t AsInteger() const { return i_; }
    std::uint64_t AsUnsigned() const { return u_; }
    double AsFloat() const { return d_; }
    const std::string& AsString() const { return *s_; }
    // The string, or null for any other kind.
    const std::string* StringOrNull() const { return kind_ == Kind::String ? s_ : nullptr; }

    // An array's items or an object's members (empty for any other kind).
    const std::vector<JsonValue>& Items() const;
    const std::vector<Member>& Members() const;
    std::size_t size() const;

    // Arrays: the item appended, returned.
    JsonValue& Push(JsonValue v);
    // Objects: the member of that name, null when there is none (first found; names are unique).
    const JsonValue* Find(std::string_view name) const;
    // Objects: the member of that name, made (null, at the end) when missing.
    JsonValue& operator[](std::string_view name);

private:
    explicit JsonValue(Kind container);
    void Free() noexcept;

    Kind kind_ = Kind::Null;
    union {
        bool b_;
        std::int64_t i_;
        std::uint64_t u_;
        double d_;
        std::string* s_;
        std::vector<JsonValue>* a_;
        std::vector<Member>* o_;
    };
};

// What the reader meets in a text, in order. Each returns false to stop the reading (ReadJson
// then returns false without a syntax message of its own).
class JsonEvents {
public:
    virtual ~JsonEvents() = default;
    virtual bool Null() = 0;
    virtual bool Bool(bool b) = 0;
    virtual bool Integer(std::int64_t n) = 0;    // a negative whole number within 64 bits
    virtual bool Unsigned(std::uint64_t n) = 0;  // a whole number from 0 within 64 bits
    virtual bool Float(double d, std::string_view text) = 0;  // any other number, with its own text
    virtual bool String(std::string& s) = 0;
    virtual bool Key(std::string& name) = 0;
    virtual bool BeginObject() = 0;
    virtual bool EndObject() = 0;
    virtual bool BeginArray() = 0;
    virtual bool EndArray() = 0;
};

// Reads `text` as one JSON document into `events`. False when it is not one, with `error` set
// to what and where ("parse error at line 1, column 4: syntax error while parsing value -
// invalid literal; last read: '{} x'; expected end of input", "number overflow parsing
// '1e999'"), or when `events` stopped it (`error` untouched). A NUL byte ends the text.
bool ReadJson(std::string_view text, JsonEvents& events, std::string& error);

// Compact JSON text (no spaces), written as nlohmann's dump wrote it: a float in its shortest
// form that reads back as itself ("0.1", "1.0", "1e-05", "1e+20"), a NaN or an infinity as null,
// a text's bytes that are not UTF-8 as U+FFFD.
class JsonWriter {
public:
    JsonWriter& Null();
    JsonWriter& Bool(bool b);
    JsonWriter& Integer(std::int64_t n);
    JsonWriter& Unsigned(std::uint64_t n);
    JsonWriter& Float(double d);
    JsonWriter& String(std::string_view s);
    JsonWriter& Value(const JsonValue& v);
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // An object's next member name; its value follows.
    JsonWriter& Key(std::string_view name);
    // Any value: a bool, a whole number, a float, a text.
    template <class T>
    JsonWriter& Value(const T& v) {
        if constexpr (std::is_same_v<T, bool>) return Bool(v);
        else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) return Integer(v);
        else if constexpr (std::is_integral_v<T>) return Unsigned(v);
        else if constexpr (std::is_floating_point_v<T>) return Float(v);
        else return String(v);
    }
    // Key and value.
    template <class T>
    JsonWriter& Member(std::string_view name, const T& v) {
        Key(name);
        return Value(v);
    }

    const std::string& text() const { return out_; }
    std::string Take() { return std::move(out_); }

private:
    void Next();  // the comma before a value or name that is not its container's first
    std::string out_;
    bool first_ = true;  // nothing written yet in the open container
    bool afterKey_ = false;
};

// `v` as compact JSON text.
std::string JsonText(const JsonValue& v);
// A text as a JSON string, quotes included.
std::string JsonString(std::string_view s);
// A finite number as the writer writes it: the short text that reads back as the same double
// (or, for a 32-bit float, as the same float: "0.1" for 0.1f), laid out as nlohmann writes one
// ("1.0", "0.0001", "1e-05", "1e+16"); nlohmann's own float writer makes it.
std::string JsonNumberText(double d);
std::string JsonNumberText(float f);

// Length of the well-formed UTF-8 sequence at text[i], or 0 with `bad` set to the length of the
// maximal ill-formed subpart there (at least 1), after the Unicode table of well-formed bytes.
std::size_t Utf8Sequence(std::string_view text, std::size_t i, std::size_t& bad);

}  // namespace pl
