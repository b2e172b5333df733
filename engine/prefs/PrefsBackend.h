// Where the key-value store keeps its entries. The store (Prefs.h) holds every entry in memory
// and hands the whole set to its backend after each change; a backend only has to load all
// entries and replace all entries. Backends: a file (desktop, headless), memory (tests), and
// later the browser's localStorage (web), which can reuse the JSON text of PrefsJson.h.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>

namespace pl {

// One entry: a 32-bit integer, a 32-bit float or a UTF-8 text. The alternative is the entry's
// type; a read of another type gives the caller's default.
using PrefsValue = std::variant<std::int32_t, float, std::string>;

// All entries by key. Ordered, so that the stored form is the same for the same entries;
// std::less<> lets callers look up with a string_view.
using PrefsEntries = std::map<std::string, PrefsValue, std::less<>>;

class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;

    // Every entry the backend holds. A backend that finds its data damaged deals with it itself
    // (sets it aside, logs a line) and returns what it can trust; nothing at worst. Never throws.
    virtual PrefsEntries LoadAll() = 0;

    // Replaces everything the backend holds with `entries`, all or nothing. Returns false when
    // that failed; the backend has logged why. Never throws.
    virtual bool StoreAll(const PrefsEntries& entries) = 0;

    // The file this backend keeps, or empty when it keeps none.
    virtual std::string FilePath() const { return {}; }
};

// The time `t` in UTC as a damaged store's copy is named after it, "20261226-063539Z", or
// "unknown-time" outside the years -32767 to 32767. Worked out with the calendar's own types
// rather than gmtime_r and strftime, which the browser build would link as emscripten's
// JavaScript (with its time zone code: 1.7 KB gzipped).
std::string DamagedStamp(std::time_t t);

// Keeps the entries in this object only: nothing survives the process. For tests, and for a
// run that must not touch the player's store.
class MemoryPrefsBackend final : public PrefsBackend {
public:
    MemoryPrefsBackend() = default;
    explicit MemoryPrefsBackend(PrefsEntries entries) : entries_(std::move(entries)) {}

    PrefsEntries LoadAll() override { return entries_; }
    bool StoreAll(const PrefsEntries& entries) override {
        entries_ = entries;
        return true;
    }

private:
    PrefsEntries entries_;
};

}  // namespace pl
