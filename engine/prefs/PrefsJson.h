// The stored form of the key-value store: one JSON document holding every entry with its type.
// The file backend writes it; a localStorage backend can keep the same text under one key.
// The layout is described at EncodePrefs in PrefsJson.cpp.
#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/PrefsBackend.h"

namespace pl {

// The layout version EncodePrefs writes and DecodePrefs accepts.
inline constexpr int kPrefsFormatVersion = 1;

// The whole document, ending in a newline. Never throws: text that is not valid UTF-8 is written
// with U+FFFD in place of the bad bytes (the store cleans its texts before they get here).
std::string EncodePrefs(const PrefsEntries& entries);

// Reads a document written by EncodePrefs. On success fills `out` and returns true. On any fault
// (not JSON, wrong shape, unknown version, an entry of the wrong form) returns false, leaves
// `out` empty and puts a short description of the first fault into `error`. Never throws.
bool DecodePrefs(std::string_view text, PrefsEntries& out, std::string& error);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// `text` with every ill-formed sequence replaced by U+FFFD, one per maximal bad subpart.
std::string ReplaceInvalidUtf8(std::string_view text);

}  // namespace pl
