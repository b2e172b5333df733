// Bytes from outside the program (the store file, level files, runner scripts) are read with
// bounds, so that no input can take the process down: a file is read up to a size cap, and
// JSON text is parsed without recursion and refused past a nesting depth. A hostile or broken
// input gets a message instead of a stack overflow or an allocation until memory runs out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// For ParseJsonInput: a parse error's message as above; the callback's way out.
std::string JsonParseErrorText(const char* what);
struct JsonTooDeep {};

template <class Json>
bool ParseJsonInput(std::string_view text, Json& out, std::string& error, int depthCap) {
    // nlohmann's parser keeps its own stack instead of recursing; the callback stops it before a
    // document gets deep enough to overflow the recursive walks that follow (dump, compare, the
    // readers' own).
    const typename Json::parser_callback_t bound = [depthCap](int depth, typename Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) && depth >= depthCap)
            throw JsonTooDeep{};
        return true;
    };
    // nlohmann's reader takes a NUL byte for the end of the input and would let what follows
    // it pass unread; JSON has no place for one.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        error = "not valid JSON: a NUL character at byte " + std::to_string(nul + 1);
        out = nullptr;
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end(), bound);
        return true;
    } catch (const JsonTooDeep&) {
        error = "nested deeper than " + std::to_string(depthCap) + " levels";
    } catch (const typename Json::exception& e) {  // syntax, and numbers past the number type's range
        error = JsonParseErrorText(e.what());
    }
    out = nullptr;
    return false;
}

}  // namespace pl
