// The engine's key-value store for progress and options: integer, float and text entries under
// UTF-8 keys, kept between runs by a backend (a JSON file on desktop and headless, localStorage
// on the web, memory in tests).
//
// Reads come from memory. Every change is handed to the backend at once (write-through): the
// data is tiny and a phone may kill the app at any moment, so there is nothing to flush later.
// A change that leaves an entry as it was writes nothing.
//
// A missing entry, or one of another type, reads as the caller's default: an integer entry read
// with GetFloat gives the default, not the number converted. Setting a key with another type
// replaces the entry and its type.
//
// Until the platform picks a backend the store is in memory and nothing persists, so that a
// test or tool never touches the player's file by accident; the desktop and headless start-up
// is to call UseFile(DefaultPath()), the web start-up Use() with its localStorage backend.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsBackend.h"

namespace pl {

class Prefs {
public:
    // ---- entries ---------------------------------------------------------------------------
    // Keys and texts are UTF-8; ill-formed bytes are replaced by U+FFFD (with a warning), in
    // writes and lookups alike, so what is read back now is what is read back after a restart.
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // True when an entry of any type is stored under `key`.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Every change is already saved; this only retries after a failed save. Returns true when
    // the backend holds the current entries.
    static bool Save();

    // ---- backends --------------------------------------------------------------------------
    // Each of these switches to a backend and loads its entries, replacing those in memory.
    // A damaged store is dealt with by the backend (FilePrefsBackend: set aside and logged).
    static void UseFile(const std::string& path);
    static void UseMemory();
    // The hook for other backends (the web build's localStorage). Null means memory.
    static void Use(std::unique_ptr<PrefsBackend> backend);

    // The current backend's file, empty when it keeps none. Other services keep their files
    // beside it.
    static std::string FilePath();

    // "$XDG_DATA_HOME/parkline/prefs.json", or "~/.local/share/parkline/prefs.json" when that
    // variable is unset, empty or not an absolute path.
    static std::string DefaultPath();
};

}  // namespace pl
