#include "engine/prefs/PrefsJson.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <map>
#include <vector>

#include "engine/io/Json.h"
#include "engine/io/OutsideInput.h"

namespace pl {

namespace {

using Json = JsonValue;

// JSON has no NaN or infinities; these texts stand for them in a float entry.
constexpr const char* kNaN = "nan";
constexpr const char* kInf = "inf";
constexpr const char* kNegInf = "-inf";

// `j` with every object's members sorted by name, at every level: the store has always written
// a later version's members back that way.
Json SortedMembers(const Json& j) {
    if (j.IsArray()) {
        Json out = Json::Array();
        for (const Json& v : j.Items()) out.Push(SortedMembers(v));
        return out;
    }
    if (!j.IsObject()) return j;
    std::map<std::string_view, const Json*> sorted;
    for (const Json::Member& m : j.Members()) sorted.emplace(m.first, &m.second);
    Json out = Json::Object();
    for (const auto& [name, v] : sorted) out[name] = SortedMembers(*v);
    return out;
}

// A float entry's value as the document writes it: the shortest text that reads back as the
// same float (0.1 stays "0.1", not 0.10000000149011612).
std::string FloatEntryText(float f) {
    if (std::isnan(f)) return JsonString(kNaN);
    if (std::isinf(f)) return JsonString(f > 0 ? kInf : kNegInf);
    return JsonNumberText(f);
}

// The same document read again for its float entries: each entry's "f" rounded once to a float
// from its own text, not through a double (which lands one step off for 7.038531e-26). A
// number past a float's range anywhere leaves `fit` false, and the doubles serve instead.
class FloatEntries final : public JsonEvents {
public:
    std::map<std::string, float, std::less<>> floats;  // entry key -> its "f"
    bool fit = true;

    bool Float(double, std::string_view text) override {
        const float f = std::strtof(std::string(text).c_str(), nullptr);
        if (!std::isfinite(f)) {
            fit = false;
            return false;
        }
        // The document's object, "entries", the entry's object: the entry's own member "f".
        if (path_.size() == 3 && path_[0] == "entries" && path_[2] == "f") floats[path_[1]] = f;
        return true;
    }
    bool Null() override { return true; }
    bool Bool(bool) override { return true; }
    bool Integer(std::int64_t) override { return true; }
    bool Unsigned(std::uint64_t) override { return true; }
    bool String(std::string&) override { return true; }
    bool BeginObject() override { return Push(); }
    bool Key(std::string& k) override {
        path_.back() = k;
        return true;
    }
    bool EndObject() override { return Pop(); }
    // An array's items have no key: a marker no member name can equal stands in.
    bool BeginArray() override { return Push("\xFF[]"); }
    bool EndArray() override { return Pop(); }

private:
    bool Push(std::string key = {}) {
        path_.push_back(std::move(key));
        return true;
    }
    bool Pop() {
        path_.pop_back();
        return true;
    }
    std::vector<std::string> path_;  // the member each open container is at
};

std::string Shorten(std::string_view text) {
    constexpr std::size_t kMax = 80;
    if (text.size() <= kMax) return std::string(text);
    return ReplaceInvalidUtf8(text.substr(0, kMax)) + "...";
}

// A double that rounds to a finite float: below FLT_MAX plus half its last step.
bool FitsFloat(double d) { return std::fabs(d) < std::ldexp(1.0, 128) - std::ldexp(1.0, 103); }

// One entry's value, or why it does not read. `floats` is the same entry from the float parse,
// when there is one.
std::string ReadEntry(const Json& item, const float* exact, PrefsValue& value) {
    if (!item.IsObject() || item.size() != 1) return "not an object with one of \"i\", \"f\" or \"s\"";
    const std::string& type = item.Members().front().first;
    const Json& v = item.Members().front().second;
    if (type == "i") {
        constexpr auto lo = std::numeric_limits<std::int32_t>::min();
        constexpr auto hi = std::numeric_limits<std::int32_t>::max();
        const bool fits = (v.IsUnsigned() && v.AsUnsigned() <= std::uint64_t(hi)) ||
                          (v.kind() == Json::Kind::Integer && v.AsInteger() >= lo && v.AsInteger() <= hi);
        if (!fits) return "\"i\" is not a 32-bit integer";
        value = static_cast<std::int32_t>(v.IsUnsigned() ? std::int64_t(v.AsUnsigned()) : v.AsInteger());
    } else if (type == "f") {
        const std::string* text = v.StringOrNull();
        if (v.IsFloat()) {
            if (exact) value = *exact;
            else if (FitsFloat(v.AsFloat())) value = static_cast<float>(v.AsFloat());
            else return "\"f\" is beyond a 32-bit float";
        } else if (v.IsUnsigned()) {
            value = static_cast<float>(v.AsUnsigned());
        } else if (v.IsInteger()) {
            value = static_cast<float>(v.AsInteger());
        } else if (text && *text == kNaN) {
            value = std::numeric_limits<float>::quiet_NaN();
        } else if (text && *text == kInf) {
            value = std::numeric_limits<float>::infinity();
        } else if (text && *text == kNegInf) {
            value = -std::numeric_limits<float>::infinity();
        } else {
            return "\"f\" is not a number";
        }
    } else if (type == "s") {
        if (!v.IsString()) return "\"s\" is not a text";
        value = v.AsString();
    } else {
        return "unknown type \"" + Shorten(type) + "\"";
    }
    return {};
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0, bad = 0; i < text.size();) {
        const std::size_t n = Utf8Sequence(text, i, bad);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0, bad = 0; i < text.size();) {
        const std::size_t n = Utf8Sequence(text, i, bad);
        if (n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out.append("\xEF\xBF\xBD");
            i += bad;
        }
    }
    return out;
}

// The document, version 1, one entry per line so that a person can read and mend it:
//
//   {
//     "version": 1,
//     "entries": {
//       "Level": {"i":3},
//       "PlayerName": {"s":"Ann"},
//       "Score": {"f":1.5}
//     }
//   }
//
// "entries" maps each key (any UTF-8 text) to an object with exactly one member whose name is
// the entry's type: "i" a 32-bit integer, "f" a 32-bit float, "s" a text. A float is a JSON
// number in its shortest exact form, or one of the texts "nan", "inf", "-inf" (JSON has no
// such numbers; every NaN reads back as the same quiet NaN). Keys come sorted. Other top-level
// members are kept and written back after "entries", so later versions may add some without
// an older build losing them.
std::string EncodePrefs(const PrefsEntries& entries, const PrefsExtras& extras) {
    std::string out = "{\n  \"version\": " + std::to_string(kPrefsFormatVersion) + ",\n  \"entries\": {";
    const char* separator = "\n";
    for (const auto& [key, value] : entries) {
        std::string item;
        if (const auto* i = std::get_if<std::int32_t>(&value)) item = "{\"i\":" + std::to_string(*i) + "}";
        else if (const auto* f = std::get_if<float>(&value)) item = "{\"f\":" + FloatEntryText(*f) + "}";
        else item = "{\"s\":" + JsonString(std::get<std::string>(value)) + "}";
        out += separator;
        out += "    " + JsonString(key) + ": " + item;
        separator = ",\n";
    }
    out += entries.empty() ? "}" : "\n  }";
    for (const auto& [name, text] : extras) {
        if (name == "version" || name == "entries") continue;
        out += ",\n  " + JsonString(name) + ": " + text;
    }
    out += "\n}\n";
    return out;
}

std::string DroppedText(const PrefsDropped& dropped) { return "entry \"" + Shorten(dropped.key) + "\": " + dropped.why; }

std::string PartlyReadText(const std::string& where, const PrefsDocument& doc, const std::string& aside,
                           const std::string& notCopied) {
    constexpr std::size_t kNamed = 5;
    std::string out = "Prefs: part of " + where + " could not be read: dropped ";
    for (std::size_t i = 0; i < doc.dropped.size() && i < kNamed; ++i) out += (i ? ", " : "") + DroppedText(doc.dropped[i]);
    if (doc.dropped.size() > kNamed) out += " and " + std::to_string(doc.dropped.size() - kNamed) + " more";
    const std::size_t n = doc.entries.size();
    const std::string rest = "the rest (" + std::to_string(n) + (n == 1 ? " entry" : " entries") + ")";
    if (!notCopied.empty())
        return out + "; the store cannot be copied aside (" + notCopied + "), so playing on with " + rest +
               " and not saving over it";
    return out + "; " + rest + " is kept, and the store as it was is copied to " + aside;
}

bool DecodePrefs(std::string_view text, PrefsDocument& out, std::string& error) {
    out = {};
    Json doc;
    if (!ParseJsonInput(text, doc, error)) return false;
    if (!doc.IsObject()) {
        error = "the top level is not an object";
        return false;
    }
    const Json* version = doc.Find("version");
    if (!version) {
        error = "no \"version\"";
        return false;
    }
    const bool known = version->IsUnsigned() ? version->AsUnsigned() == std::uint64_t(kPrefsFormatVersion)
                                             : version->IsInteger() && version->AsInteger() == kPrefsFormatVersion;
    if (!known) {
        error = "unsupported version " + Shorten(JsonText(SortedMembers(*version)));
        return false;
    }
    const Json* items = doc.Find("entries");
    if (!items || !items->IsObject()) {
        error = "\"entries\" is missing or not an object";
        return false;
    }

    // The same text read again for the floats' own texts; it parsed above, so only a float's
    // range can stop this pass.
    FloatEntries floats;
    std::string unused;
    const bool haveFloats = ReadJson(text, floats, unused) && floats.fit;
    PrefsDocument read;
    std::map<std::string_view, const Json*> byName;  // the entries in the order of their keys
    for (const Json::Member& m : items->Members()) byName.emplace(m.first, &m.second);
    for (const auto& [key, entry] : byName) {
        const Json& item = *entry;
        const auto exact = haveFloats ? floats.floats.find(key) : floats.floats.end();
        PrefsValue value;
        if (std::string why = ReadEntry(item, exact != floats.floats.end() ? &exact->second : nullptr, value); !why.empty())
            read.dropped.push_back({std::string(key), std::move(why)});
        else
            read.entries.emplace(std::string(key), std::move(value));
    }
    for (const auto& [name, value] : doc.Members())
        if (name != "version" && name != "entries")
            read.extras.emplace(name, JsonText(SortedMembers(value)));
    out = std::move(read);
    return true;
}

bool DecodePrefs(std::string_view text, PrefsEntries& out, std::string& error) {
    out.clear();
    PrefsDocument doc;
    if (!DecodePrefs(text, doc, error)) return false;
    if (!doc.dropped.empty()) {
        error = DroppedText(doc.dropped.front());
        return false;
    }
    out = std::move(doc.entries);
    return true;
}

}  // namespace pl
