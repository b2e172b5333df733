// What the fuzz targets hold every reader to, for any bytes at all: it never crashes, it
// refuses damaged input with a message, and what it accepts is sound (indices inside the
// board, a store that writes back as itself, a script that prints back as itself), and the
// JSON under the store and the level files reads and writes as nlohmann's reader and writer,
// which the game used before it had its own, do (tests/support/JsonReference.h).
//
// Each check returns "" when the input was handled soundly, else what went wrong. The libFuzzer
// targets (*_fuzz.cpp, built by tools/fuzz.sh) abort on a non-empty answer; the corpus test
// replays the seed corpora through the same checks in the ordinary test suite.
#pragma once

#include <string>
#include <string_view>

namespace pl::fuzz {

// The store file reader (DecodePrefs), and the writer on what it accepted.
std::string CheckPrefs(std::string_view bytes);
// The level file reader (ParseLevel).
std::string CheckLevel(std::string_view bytes);
// The headless runner's script reader (ParseScript).
std::string CheckScript(std::string_view bytes);

}  // namespace pl::fuzz
