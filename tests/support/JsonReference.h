// nlohmann::json 3.11, the library the game read and wrote its JSON with before it had its own
// reader and writer (engine/io/Json.h), kept as the independent reference they are held to: the
// same verdict, message and document for any text, and the same bytes written for any document.
// The reference reader is the game's old one: nlohmann's parser behind its virtual reader
// interface, stopped at the depth cap when a container opens.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/OutsideInput.h"

namespace pl::test {

using RefJson = nlohmann::ordered_json;

class RefReader final : public nlohmann::json_sax<RefJson> {
public:
    RefReader(RefJson& out, int depthCap) : root_(out), depthCap_(depthCap) {}
    std::string error;

    bool null() override { return Put(RefJson()); }
    bool boolean(bool b) override { return Put(RefJson(b)); }
    bool number_integer(number_integer_t n) override { return Put(RefJson(n)); }
    bool number_unsigned(number_unsigned_t n) override { return Put(RefJson(n)); }
    bool number_float(number_float_t n, const string_t&) override { return Put(RefJson(n)); }
    bool string(string_t& s) override { return Put(RefJson(std::move(s))); }
    bool binary(binary_t& b) override { return Put(RefJson::binary(std::move(b))); }
    bool start_object(std::size_t) override { return Open(RefJson::object()); }
    bool key(string_t& k) override {
        member_ = &(*open_.back())[k];
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(RefJson::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        if (error.empty()) {
            std::string_view text = e.what();
            if (const auto cut = text.find("] "); cut != std::string_view::npos) text.remove_prefix(cut + 2);
            error = "not valid JSON: " + Log::Echo(text, 200);
        }
        return false;
    }

private:
    RefJson* Place(RefJson&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        RefJson& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        *member_ = std::move(v);
        return member_;
    }
    bool Put(RefJson&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(RefJson&& container) {
        if (int(open_.size()) >= depthCap_) {
            error = "nested deeper than " + std::to_string(depthCap_) + " levels";
            return false;
        }
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }
    RefJson& root_;
    std::vector<RefJson*> open_;
    RefJson* member_ = nullptr;
    int depthCap_;
};

// The game's old ParseJsonInput.
inline bool RefParse(std::string_view text, RefJson& out, std::string& error, int depthCap) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        error = "not valid JSON: a NUL character at byte " + std::to_string(nul + 1);
        out = nullptr;
        return false;
    }
    RefReader reader(out, depthCap);
    if (RefJson::sax_parse(text.data(), text.data() + text.size(), &reader)) return true;
    error = reader.error;
    out = nullptr;
    return false;
}

inline std::string RefDump(const RefJson& j) { return j.dump(-1, ' ', false, RefJson::error_handler_t::replace); }

// A document as kinds and exact values (a string's bytes and a float's bits in hex), written by
// neither writer, so that two trees compare without trusting either.
inline std::string Hex(std::string_view bytes) {
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out;
}
inline std::string FloatBits(double d) {
    unsigned long long bits;
    static_assert(sizeof bits == sizeof d);
    std::memcpy(&bits, &d, sizeof d);
    char b[24];
    std::snprintf(b, sizeof b, "f%016llx", bits);
    return b;
}

inline std::string Describe(const RefJson& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::number_unsigned: return "u" + std::to_string(j.get<std::uint64_t>());
        case nlohmann::json::value_t::number_integer: return "i" + std::to_string(j.get<std::int64_t>());
        case nlohmann::json::value_t::number_float: return FloatBits(j.get<double>());
        case nlohmann::json::value_t::string: return "s" + Hex(j.get_ref<const std::string&>());
        case nlohmann::json::value_t::array: {
            std::string out = "[";
            for (const RefJson& v : j) out += Describe(v) + ",";
            return out + "]";
        }
        case nlohmann::json::value_t::object: {
            std::string out = "{";
            for (auto it = j.begin(); it != j.end(); ++it) out += Hex(it.key()) + ":" + Describe(it.value()) + ",";
            return out + "}";
        }
        default: return "?";
    }
}

inline std::string Describe(const JsonValue& j) {
    switch (j.kind()) {
        case JsonValue::Kind::Null: return "null";
        case JsonValue::Kind::Bool: return j.AsBool() ? "true" : "false";
        case JsonValue::Kind::Unsigned: return "u" + std::to_string(j.AsUnsigned());
        case JsonValue::Kind::Integer: return "i" + std::to_string(j.AsInteger());
        case JsonValue::Kind::Float: return FloatBits(j.AsFloat());
        case JsonValue::Kind::String: return "s" + Hex(j.AsString());
        case JsonValue::Kind::Array: {
            std::string out = "[";
            for (const JsonValue& v : j.Items()) out += Describe(v) + ",";
            return out + "]";
        }
        case JsonValue::Kind::Object: {
            std::string out = "{";
            for (const JsonValue::Member& m : j.Members()) out += Hex(m.first) + ":" + Describe(m.second) + ",";
            return out + "}";
        }
    }
    return "?";
}

// The game's tree as nlohmann's, kind for kind.
inline RefJson ToRef(const JsonValue& j) {
    switch (j.kind()) {
        case JsonValue::Kind::Null: return nullptr;
        case JsonValue::Kind::Bool: return j.AsBool();
        case JsonValue::Kind::Unsigned: return j.AsUnsigned();
        case JsonValue::Kind::Integer: return j.AsInteger();
        case JsonValue::Kind::Float: return j.AsFloat();
        case JsonValue::Kind::String: return j.AsString();
        case JsonValue::Kind::Array: {
            RefJson out = RefJson::array();
            for (const JsonValue& v : j.Items()) out.push_back(ToRef(v));
            return out;
        }
        case JsonValue::Kind::Object: {
            RefJson out = RefJson::object();
            for (const JsonValue::Member& m : j.Members()) out[m.first] = ToRef(m.second);
            return out;
        }
    }
    return nullptr;
}

// "" when the game's reader and the reference agree on `text` (verdict, message, document) and
// the game's writer writes the document as nlohmann's dump does; otherwise what differs.
inline std::string DifferenceFromReference(std::string_view text, int depthCap = kJsonDepthCap) {
    JsonValue ours = 7;
    RefJson ref = 7;
    std::string ourError, refError;
    const bool read = ParseJsonInput(text, ours, ourError, depthCap);
    const bool refRead = RefParse(text, ref, refError, depthCap);
    if (read != refRead) return read ? "read, but the reference refused: " + refError : "refused: " + ourError + "; the reference read it";
    if (!read) {
        if (ourError != refError) return "the message \"" + ourError + "\" against the reference's \"" + refError + "\"";
        if (!ours.IsNull()) return "refused, yet a document was left";
        return {};
    }
    if (Describe(ours) != Describe(ref)) return "the document " + Describe(ours) + " against the reference's " + Describe(ref);
    if (JsonText(ours) != RefDump(ref)) return "written as " + JsonText(ours) + ", the reference writes " + RefDump(ref);
    return {};
}

// "" when the game writes `bytes` as a JSON string as nlohmann's dump does (bytes that are not
// UTF-8 as U+FFFD), else both texts.
inline std::string StringDifferenceFromReference(std::string_view bytes) {
    const std::string ours = JsonString(bytes), ref = RefDump(RefJson(std::string(bytes)));
    if (ours == ref) return {};
    return "the string written as " + Log::Echo(ours, 200) + ", the reference writes " + Log::Echo(ref, 200);
}

}  // namespace pl::test
