/*
 * Keeps one process-wide map of entries beside the backend that stores them, and answers reads
 * from the map alone. A write or delete cleans the key, changes the map, then passes the whole map
 * to the backend through Persist(), which records in `unsaved` whether that worked. While
 * `unsaved` is set, the shortcuts for changes that alter nothing are off, so the next change or
 * Save() tries again. Use() swaps the backend and reloads the map from it.
 */
#include "engine/prefs/Prefs.h"

#include <bit>
#include <cstdlib>
#include <utility>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "engine/prefs/PrefsJson.h"

namespace pl {

namespace {

struct Store {
    std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefsBackend>();
    PrefsEntries entries;
    // The backend does not hold `entries`: its last save failed. The next change or Save()
    // writes even if it changes nothing.
    bool unsaved = false;
};

// Built on the first call, so a call made during static initialisation elsewhere still finds a
// constructed store.
Store& S() {
    static Store store;
    return store;
}

void Persist() {
    Store& s = S();
    s.unsaved = !s.backend->StoreAll(s.entries);
}

// Lookups take the key as given when it is well-formed, so reads allocate nothing.
template <class F>
auto WithKey(std::string_view key, F&& f) {
    // `f` may be given a view of the local `clean`, so it must not keep or return the view.
    if (IsValidUtf8(key)) return f(key);
    const std::string clean = ReplaceInvalidUtf8(key);
    return f(std::string_view(clean));
}

std::string CleanText(std::string_view text, std::string_view key, const char* what) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string clean = ReplaceInvalidUtf8(text);
    Log::Warning("Prefs: the " + std::string(what) + " \"" + ReplaceInvalidUtf8(key) +
                 "\" is not valid UTF-8; stored with U+FFFD for the bad bytes");
    return clean;
}

// The type check comes first: integer 1 and float 1.0f count as different, and std::get<float>(b)
// below cannot throw.
bool SameValue(const PrefsValue& a, const PrefsValue& b) {
    if (a.index() != b.index()) return false;
    // Floats by their bits: NaN equals itself, 0 and -0 differ.
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

void Set(std::string_view key, PrefsValue value) {
    Store& s = S();
    std::string clean = CleanText(key, key, "key");
    // After a failed save even an equal value goes through, which makes this call a retry.
    if (!s.unsaved) {
        const auto it = s.entries.find(clean);
        if (it != s.entries.end() && SameValue(it->second, value)) return;
    }
    // The map changes before the save and is not rolled back if that fails, so reads already give
    // the new value.
    s.entries.insert_or_assign(std::move(clean), std::move(value));
    Persist();
}

// The pointer leads into the map and is good only until that entry is replaced or erased; the
// getters copy from it at once.
template <class T>
const T* Find(std::string_view key) {
    return WithKey(key, [](std::string_view k) -> const T* {
        const auto& entries = S().entries;
        const auto it = entries.find(k);
        return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
    });
}

}  // namespace

void Prefs::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) {
    Set(key, CleanText(value, key, "text for key"));
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    const auto* v = Find<std::int32_t>(key);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const auto* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    return WithKey(key, [](std::string_view k) { return S().entries.contains(k); });
}

void Prefs::DeleteKey(std::string_view key) {
    const bool erased = WithKey(key, [](std::string_view k) {
        auto& entries = S().entries;
        const auto it = entries.find(k);
        if (it == entries.end()) return false;
        entries.erase(it);
        return true;
    });
    // Deleting an absent key normally writes nothing, but still retries a failed save.
    if (erased || S().unsaved) Persist();
}

void Prefs::DeleteAll() {
    Store& s = S();
    if (s.entries.empty() && !s.unsaved) return;
    s.entries.clear();
    Persist();
}

bool Prefs::Save() {
    if (S().unsaved) Persist();
    return !S().unsaved;
}

void Prefs::UseFile(const std::string& path) { Use(std::make_unique<FilePrefsBackend>(path)); }

void Prefs::UseMemory() { Use(nullptr); }

void Prefs::Use(std::unique_ptr<PrefsBackend> backend) {
    Store& s = S();
    s.backend = backend ? std::move(backend) : std::make_unique<MemoryPrefsBackend>();
    // The old entries are replaced, not merged or passed on, so a change the previous backend
    // failed to save ends here.
    s.entries = s.backend->LoadAll();
    s.unsaved = false;
    const std::string path = s.backend->FilePath();
    Log::Debug("Prefs: " + (path.empty() ? std::string("in memory") : path) + ", " +
               std::to_string(s.entries.size()) + " entries");
}

std::string Prefs::FilePath() { return S().backend->FilePath(); }

std::string Prefs::DefaultPath() {
    // Null, empty and relative values all fail this test, so each falls through to the next
    // choice.
    const auto absolute = [](const char* v) { return v && v[0] == '/'; };
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); absolute(xdg)) {
        base = xdg;
    } else {
        std::string home;
        if (const char* h = std::getenv("HOME"); absolute(h)) home = h;
        else if (const passwd* pw = ::getpwuid(::getuid()); pw && absolute(pw->pw_dir)) home = pw->pw_dir;
        else home = ".";  // no home at all: beside the working folder rather than nowhere
        base = home + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // The loop leaves a lone "/" standing; clearing it gives "/parkline/prefs.json" rather than a
    // doubled slash, while "/data//" has already become "/data".
    if (base == "/") base.clear();
    return base + "/parkline/prefs.json";
}

}  // namespace pl
