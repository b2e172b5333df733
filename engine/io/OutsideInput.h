// Bytes from outside the program (the store file, level files, runner scripts) are read with
// bounds, so that no input can take the process down: a file is read up to a size cap, and
// JSON text is parsed without recursion and refused past a nesting depth. A hostile or broken
// input gets a message instead of a stack overflow or an allocation until memory runs out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace pl {

// No file the game reads from outside comes near this; a larger one is refused unread.
inline constexpr std::size_t kInputFileCap = std::size_t(16) << 20;
// Containers inside containers; the game's own documents nest three or four deep.
inline constexpr int kJsonDepthCap = 64;

// Reads everything behind `fd` into `out`, at most `cap` bytes. Returns 0 on success, else an
// errno value; EFBIG when there is more than `cap`.
int ReadCapped(int fd, std::size_t cap, std::string& out);

// "larger than 16 MB" and the like, for messages.
std::string SizeCapText(std::size_t cap);

// Reads the file at `path` whole (a pipe too: the script may come from one). On failure returns
// false with `error` saying why ("No such file or directory", "larger than 16 MB").
bool ReadInputFile(const std::string& path, std::string& out, std::string& error, std::size_t cap = kInputFileCap);

// Parses `text` as one JSON document into `out` (nlohmann::json, or a basic_json of other
// number types). On failure returns false with `error` saying what and where, in valid UTF-8:
// "not valid JSON: parse error at line 1, column 2: syntax error ...", "nested deeper than 64
// levels".
template <class Json>
bool ParseJsonInput(std::string_view text, Json& out, std::string& error, int depthCap = kJsonDepthCap);

// For ParseJsonInput: a parse error's message as above.
std::string JsonParseErrorText(const char* what);

// The document builder behind nlohmann's virtual reader interface, which stops a document at
// `depthCap` containers deep. Every reading of JSON text goes through json_sax<Json>, so the
// game links one copy of nlohmann's parser (the store's float pass reads through it too). It
// builds what nlohmann's own builder does (a repeated member name keeps the last value, at the
// first one's place), with one non-template step for every kind of value.
template <class Json>
class JsonDocumentReader final : public nlohmann::json_sax<Json> {
public:
    using typename nlohmann::json_sax<Json>::number_integer_t;
    using typename nlohmann::json_sax<Json>::number_unsigned_t;
    using typename nlohmann::json_sax<Json>::number_float_t;
    using typename nlohmann::json_sax<Json>::string_t;
    using typename nlohmann::json_sax<Json>::binary_t;

    JsonDocumentReader(Json& out, int depthCap) : root_(out), depthCap_(depthCap) {}
    std::string error;  // set when the text is refused

    bool null() override { return Put(Json()); }
    bool boolean(bool b) override { return Put(Json(b)); }
    bool number_integer(number_integer_t n) override { return Put(Json(n)); }
    bool number_unsigned(number_unsigned_t n) override { return Put(Json(n)); }
    bool number_float(number_float_t n, const string_t&) override { return Put(Json(n)); }
    bool string(string_t& s) override { return Put(Json(std::move(s))); }
    bool binary(binary_t& b) override { return Put(Json::binary(std::move(b))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& k) override {
        member_ = &(*open_.back())[k];
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        if (error.empty()) error = JsonParseErrorText(e.what());
        return false;
    }

private:
    // The value where it goes: the whole document, the open array's next item, or the member
    // whose name came last.
    Json* Place(Json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        *member_ = std::move(v);
        return member_;
    }
    bool Put(Json&& v) {
        Place(std::move(v));
        return true;
    }
    // The parser keeps its own stack instead of recursing; the cap stops a document before it
    // gets deep enough to overflow the recursive walks that follow (dump, compare, the readers').
    bool Open(Json&& container) {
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
    Json& root_;
    std::vector<Json*> open_;  // the containers open, innermost last
    Json* member_ = nullptr;
    int depthCap_;
};

// Reads `text` through `reader`, nlohmann's one parser for every reader of the game. False when
// the text is not one JSON document or the reader stopped it.
template <class Json>
bool ReadJson(std::string_view text, nlohmann::json_sax<Json>& reader) {
    return Json::sax_parse(text.data(), text.data() + text.size(), &reader);
}

template <class Json>
bool ParseJsonInput(std::string_view text, Json& out, std::string& error, int depthCap) {
    // nlohmann's reader takes a NUL byte for the end of the input and would let what follows
    // it pass unread; JSON has no place for one.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        error = "not valid JSON: a NUL character at byte " + std::to_string(nul + 1);
        out = nullptr;
        return false;
    }
    JsonDocumentReader<Json> reader(out, depthCap);
    if (ReadJson<Json>(text, reader)) return true;
    error = reader.error;  // syntax, nesting, and numbers past the number type's range
    out = nullptr;
    return false;
}

}  // namespace pl
