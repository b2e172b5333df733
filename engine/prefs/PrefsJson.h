// The stored form of the key-value store: one JSON document holding every entry with its type.
// The file backend writes it; a localStorage backend can keep the same text under one key.
// The layout is described at EncodePrefs in PrefsJson.cpp.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsBackend.h"

namespace pl {

// The layout version EncodePrefs writes and DecodePrefs accepts.
inline constexpr int kPrefsFormatVersion = 1;

// Top-level members other than "version" and "entries", by name, each value as its JSON text:
// what a later version added. A save writes them back as they came.
using PrefsExtras = std::map<std::string, std::string, std::less<>>;

// An entry that did not read, and why ("\"f\" is not a number").
struct PrefsDropped {
    std::string key, why;
};

struct PrefsDocument {
    PrefsEntries entries;               // every entry that reads
    std::vector<PrefsDropped> dropped;  // every one that does not, in key order
    PrefsExtras extras;
};

// The whole document, ending in a newline. Never throws: text that is not valid UTF-8 is written
// with U+FFFD in place of the bad bytes (the store cleans its texts before they get here).
std::string EncodePrefs(const PrefsEntries& entries, const PrefsExtras& extras = {});

// Reads a document written by EncodePrefs. When the document as a whole cannot be read (not
// JSON, nested too deep, wrong shape, unknown version) returns false, leaves `out` empty and
// puts a short description into `error`. Otherwise returns true with every entry that reads in
// `out.entries` and each one that does not (a wrong form, a number out of range) in
// `out.dropped`: one bad entry costs only itself. Never throws.
bool DecodePrefs(std::string_view text, PrefsDocument& out, std::string& error);

// The same, for a document that must read whole: an entry that does not read fails it too
// (`error` names it) and leaves `out` empty.
bool DecodePrefs(std::string_view text, PrefsEntries& out, std::string& error);

// "entry \"Score\": \"f\" is not a number", the key cut short when long.
std::string DroppedText(const PrefsDropped& dropped);

// The log line of a store read in part, for both backends: "Prefs: part of <where> could not be
// read: dropped entry "Score": "f" is not a number; the rest (2 entries) is kept, and the store
// as it was is copied to <aside>". The first few dropped entries are named, the others counted.
// With `notCopied` set, the copy failed for that reason and the store is not saved over.
std::string PartlyReadText(const std::string& where, const PrefsDocument& doc, const std::string& aside,
                           const std::string& notCopied = {});

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// `text` with every ill-formed sequence replaced by U+FFFD, one per maximal bad subpart.
std::string ReplaceInvalidUtf8(std::string_view text);

}  // namespace pl
