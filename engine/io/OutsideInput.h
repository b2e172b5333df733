// Bytes from outside the program (the store file, level files, runner scripts) are read with
// bounds, so that no input can take the process down: a file is read up to a size cap, and
// JSON text is parsed without recursion and refused past a nesting depth. A hostile or broken
// input gets a message instead of a stack overflow or an allocation until memory runs out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/io/Json.h"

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

// Parses `text` as one JSON document into `out`. On failure returns false, leaves `out` null
// and sets `error` to what and where, in valid UTF-8: "not valid JSON: parse error at line 1,
// column 2: syntax error ...", "nested deeper than 64 levels".
bool ParseJsonInput(std::string_view text, JsonValue& out, std::string& error, int depthCap = kJsonDepthCap);

}  // namespace pl
