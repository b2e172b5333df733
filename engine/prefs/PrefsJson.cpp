#include "engine/prefs/PrefsJson.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/OutsideInput.h"

namespace pl {

namespace {

// The document as read: its shape, and the members a save writes back as they came. The one
// JSON type of the game; the store goes through objects by their members' names (below).
using Json = nlohmann::ordered_json;

// JSON has no NaN or infinities; these texts stand for them in a float entry.
constexpr const char* kNaN = "nan";
constexpr const char* kInf = "inf";
constexpr const char* kNegInf = "-inf";

std::string DumpJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// `j` with every object's members sorted by name, at every level: the store has always written
// a later version's members back that way.
Json SortedMembers(const Json& j) {
    if (j.is_array()) {
        Json out = Json::array();
        for (const auto& v : j) out.push_back(SortedMembers(v));
        return out;
    }
    if (!j.is_object()) return j;
    std::map<std::string_view, const Json*> sorted;
    for (auto it = j.begin(); it != j.end(); ++it) sorted.emplace(it.key(), &*it);
    Json out = Json::object();
    for (const auto& [name, v] : sorted) out.emplace(std::string(name), SortedMembers(*v));
    return out;
}

// A float entry's value as the document writes it: the shortest text that reads back as the
// same float (0.1 stays "0.1", not 0.10000000149011612), with nlohmann's own float writer.
std::string FloatEntryText(float f) {
    if (std::isnan(f)) return DumpJson(kNaN);
    if (std::isinf(f)) return DumpJson(f > 0 ? kInf : kNegInf);
    std::array<char, 64> text{};
    return std::string(text.data(), nlohmann::detail::to_chars(text.data(), text.data() + text.size(), f));
}

// The same document read again for its float entries: each entry's "f" rounded once to a float
// from its own text, not through a double (which lands one step off for 7.038531e-26). A
// number past a float's range anywhere leaves `fit` false, and the doubles serve instead.
class FloatEntries final : public nlohmann::json_sax<Json> {
public:
    std::map<std::string, float, std::less<>> floats;  // entry key -> its "f"
    bool fit = true;

    bool number_float(double, const std::string& text) override {
        const float f = std::strtof(text.c_str(), nullptr);
        if (!std::isfinite(f)) {
            fit = false;
            return false;
        }
        // The document's object, "entries", the entry's object: the entry's own member "f".
        if (path_.size() == 3 && path_[0] == "entries" && path_[2] == "f") floats[path_[1]] = f;
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(std::int64_t) override { return true; }
    bool number_unsigned(std::uint64_t) override { return true; }
    bool string(std::string&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Push(); }
    bool key(std::string& k) override {
        path_.back() = k;
        return true;
    }
    bool end_object() override { return Pop(); }
    // An array's items have no key: a marker no member name can equal stands in.
    bool start_array(std::size_t) override { return Push("\xFF[]"); }
    bool end_array() override { return Pop(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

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

// Length of the well-formed sequence at text[i], or 0 with `bad` set to the length of the
// maximal ill-formed subpart there (at least 1), after the Unicode table of well-formed bytes.
std::size_t Utf8Sequence(std::string_view text, std::size_t i, std::size_t& bad) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    bad = 1;
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, lo = 0xA0;
    else if (lead == 0xED) length = 3, hi = 0x9F;  // no surrogates
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, lo = 0x90;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else if (lead == 0xF4) length = 4, hi = 0x8F;  // nothing past U+10FFFF
    else return 0;
    std::size_t k = 1;
    for (; k < length && i + k < text.size(); ++k) {
        const unsigned char b = byte(i + k);
        const bool ok = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
        if (!ok) break;
    }
    if (k == length) return length;
    bad = k;
    return 0;
}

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
    if (!item.is_object() || item.size() != 1) return "not an object with one of \"i\", \"f\" or \"s\"";
    const auto only = item.begin();
    const std::string& type = only.key();
    const Json& v = only.value();
    if (type == "i") {
        constexpr auto lo = std::numeric_limits<std::int32_t>::min();
        constexpr auto hi = std::numeric_limits<std::int32_t>::max();
        const bool fits = (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::uint64_t(hi)) ||
                          (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= lo &&
                           v.get<std::int64_t>() <= hi);
        if (!fits) return "\"i\" is not a 32-bit integer";
        value = static_cast<std::int32_t>(v.get<std::int64_t>());
    } else if (type == "f") {
        // A text by its bytes: comparing Json with Json would link nlohmann's whole-tree compare.
        const std::string* text = v.get_ptr<const std::string*>();
        if (v.is_number_float()) {
            if (exact) value = *exact;
            else if (FitsFloat(v.get<double>())) value = static_cast<float>(v.get<double>());
            else return "\"f\" is beyond a 32-bit float";
        } else if (v.is_number_unsigned()) {
            value = static_cast<float>(v.get<std::uint64_t>());
        } else if (v.is_number_integer()) {
            value = static_cast<float>(v.get<std::int64_t>());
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
        if (!v.is_string()) return "\"s\" is not a text";
        value = v.get<std::string>();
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
        else item = "{\"s\":" + DumpJson(std::get<std::string>(value)) + "}";
        out += separator;
        out += "    " + DumpJson(key) + ": " + item;
        separator = ",\n";
    }
    out += entries.empty() ? "}" : "\n  }";
    for (const auto& [name, text] : extras) {
        if (name == "version" || name == "entries") continue;
        out += ",\n  " + DumpJson(name) + ": " + text;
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
    if (!doc.is_object()) {
        error = "the top level is not an object";
        return false;
    }
    const auto version = doc.find("version");
    if (version == doc.end()) {
        error = "no \"version\"";
        return false;
    }
    if (!version->is_number_integer() || version->get<std::int64_t>() != kPrefsFormatVersion) {
        error = "unsupported version " + Shorten(DumpJson(SortedMembers(*version)));
        return false;
    }
    const auto items = doc.find("entries");
    if (items == doc.end() || !items->is_object()) {
        error = "\"entries\" is missing or not an object";
        return false;
    }

    // The same text read again for the floats' own texts; it parsed above, so only a float's
    // range can stop this pass.
    FloatEntries floats;
    const bool haveFloats = ReadJson<Json>(text, floats) && floats.fit;
    PrefsDocument read;
    std::map<std::string_view, const Json*> byName;  // the entries in the order of their keys
    for (auto it = items->begin(); it != items->end(); ++it) byName.emplace(it.key(), &*it);
    for (const auto& [key, entry] : byName) {
        const Json& item = *entry;
        const auto exact = haveFloats ? floats.floats.find(key) : floats.floats.end();
        PrefsValue value;
        if (std::string why = ReadEntry(item, exact != floats.floats.end() ? &exact->second : nullptr, value); !why.empty())
            read.dropped.push_back({std::string(key), std::move(why)});
        else
            read.entries.emplace(std::string(key), std::move(value));
    }
    for (const auto& [name, value] : doc.items())
        if (name != "version" && name != "entries")
            read.extras.emplace(name, DumpJson(SortedMembers(value)));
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
