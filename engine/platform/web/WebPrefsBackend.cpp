/*
 * Loads and saves the prefs as one encoded document through a WebStorage. LoadAll reads and
 * decodes the text, and damage found on the way sends it through CopyAside before anything may
 * overwrite it; StoreAll encodes the entries and writes them back. The two share keepOff_, which
 * bars saving, and extras_, which carries unrecognized members from a load into later saves, so a
 * load belongs before the first save. Under emscripten, LocalStorage supplies the storage: its
 * methods call small JavaScript functions that catch the browser's exceptions and hand them back
 * as malloc'd text.
 */
#include "engine/platform/web/WebPrefsBackend.h"

#include <ctime>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsJson.h"

#if defined(__EMSCRIPTEN__)
#include <cstdlib>

#include <emscripten.h>
#endif

namespace pl {

namespace {
const std::string kWhere = std::string("localStorage \"") + WebPrefsBackend::kKey + "\"";
}

// Takes ownership of `storage`, which must not be null: the methods use it unchecked.
WebPrefsBackend::WebPrefsBackend(std::unique_ptr<WebStorage> storage) : storage_(std::move(storage)) {}

// Each load resets what the previous one left behind, so the bar on saving lasts only until the
// next load.
PrefsEntries WebPrefsBackend::LoadAll() {
    keepOff_ = false;
    extras_.clear();
    std::string error;
    const std::optional<std::string> text = storage_->GetItem(kKey, error);
    // Tested before `text`, because a failed read also comes back without a text and would pass
    // for a first visit.
    if (!error.empty()) {
        Log::Error("Prefs: cannot read " + kWhere + " (" + error + "); starting from defaults");
        return {};
    }
    if (!text) return {};  // a first visit
    PrefsDocument doc;
    std::string fault;
    if (!DecodePrefs(*text, doc, fault)) {
        std::string why;
        const std::string aside = CopyAside(why);
        if (aside.empty()) {
            keepOff_ = true;
            Log::Error("Prefs: " + kWhere + " is damaged (" + fault + ") and cannot be set aside (" + why +
                       "); starting from defaults and not saving over it");
        } else {
            Log::Error("Prefs: " + kWhere + " is damaged (" + fault + "); set aside as \"" + aside +
                       "\", starting from defaults");
        }
        return {};
    }
    // Must come before the StoreAll below, which encodes extras_ along with the entries.
    extras_ = std::move(doc.extras);
    if (!doc.dropped.empty()) {
        std::string why;
        const std::string aside = CopyAside(why);
        if (aside.empty()) {
            keepOff_ = true;
            Log::Error(PartlyReadText(kWhere, doc, aside, why));
        } else {
            Log::Error(PartlyReadText(kWhere, doc, "\"" + aside + "\""));
            // The result is not needed: StoreAll logs its own failure, and the entries that read
            // are returned either way.
            StoreAll(doc.entries);
        }
    }
    // The move is spelled out because a member of a local is not moved by a plain return.
    return std::move(doc.entries);
}

std::string WebPrefsBackend::CopyAside(std::string& why) {
    const std::string base = std::string(kKey) + ".damaged-" + DamagedStamp(std::time(nullptr));
    std::string aside = base;
    // With the base name taken, the next tries end in "-2", "-3" and so on up to "-999". The loop
    // can also end with that last name taken, hence the second look below.
    for (int n = 2; storage_->HasItem(aside) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
    if (storage_->HasItem(aside)) {
        why = "no free name";
        return {};
    }
    // Copied by the storage itself, so that the copy is the stored text exactly, whatever it
    // holds (a NUL, a lone surrogate).
    if (!storage_->CopyItem(kKey, aside, why)) return {};
    return aside;
}

bool WebPrefsBackend::StoreAll(const PrefsEntries& entries) {
    if (keepOff_) {
        Log::Error("Prefs: not saving " + kWhere +
                   ": it holds a damaged store that could not be set aside; the entries are kept in memory");
        return false;
    }
    std::string error;
    if (!storage_->SetItem(kKey, EncodePrefs(entries, extras_), error)) {
        Log::Error("Prefs: cannot save " + kWhere + " (" + error + "); the entries are kept in memory");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// window.localStorage

#if defined(__EMSCRIPTEN__)

// Texts cross as UTF-8 bytes with their length, never as NUL-ended strings: a stored text may
// hold a NUL. Each returns a malloc'd text (freed by the caller, its length in *length) or
// null. Browsers throw from localStorage when storage is blocked (cookies off, some private
// modes) or full.
EM_JS(char*, pl_web_storage_get, (const char* key, int* failed, int* length), {
    function text(s) {
        // The byte count leaves out the closing NUL, which stringToUTF8 still writes: "abc" gives
        // 3 in *length and takes 4 bytes.
        var n = lengthBytesUTF8(s);
        var p = _malloc(n + 1);
        stringToUTF8(s, p, n + 1);
        // `length` is a byte address, while HEAP32 is indexed in 4-byte words.
        HEAP32[length >> 2] = n;
        return p;
    }
    try {
        HEAP32[failed >> 2] = 0;
        var v = window.localStorage.getItem(UTF8ToString(key));
        // Null means no such key; a stored empty text comes back as a real pointer with length 0.
        return v === null ? 0 : text(v);
    } catch (e) {
        // Tells the caller that the returned text is the error message, not a stored value.
        HEAP32[failed >> 2] = 1;
        return text(String(e && e.message || e));
    }
});

EM_JS(char*, pl_web_storage_set, (const char* key, const char* value, int length), {
    try {
        var text = new TextDecoder("utf-8").decode(HEAPU8.subarray(value, value + length));
        window.localStorage.setItem(UTF8ToString(key), text);
        return 0;
    } catch (e) {
        var s = String(e && e.name || e) + ": " + String(e && e.message || "");
        var n = lengthBytesUTF8(s) + 1;
        var p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    }
});

EM_JS(char*, pl_web_storage_copy, (const char* from, const char* to), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(from));
        // Caught just below, so a missing source is reported like a browser refusal.
        if (v === null) throw new Error("nothing to copy");
        // `v` stays a JavaScript string throughout; a trip through UTF-8 would replace lone
        // surrogates.
        window.localStorage.setItem(UTF8ToString(to), v);
        return 0;
    } catch (e) {
        var s = String(e && e.name || e) + ": " + String(e && e.message || "");
        var n = lengthBytesUTF8(s) + 1;
        var p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    }
});

EM_JS(int, pl_web_storage_has, (const char* key), {
    try {
        return window.localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0;
    } catch (e) {
        // A refusal counts as "not there"; CopyAside then goes on to the copy, whose own error
        // text gives the reason.
        return 0;
    }
});

namespace {

// Copies a malloc'd text into a string and frees it; null gives an empty string. A negative length
// means the text ends at its NUL, as the error texts of set and copy do.
std::string Take(char* p, int length = -1) {
    std::string s = !p ? "" : length < 0 ? std::string(p) : std::string(p, std::size_t(length));
    std::free(p);
    return s;
}

class LocalStorage final : public WebStorage {
public:
    std::optional<std::string> GetItem(const std::string& key, std::string& error) override {
        int failed = 0, length = 0;
        char* p = pl_web_storage_get(key.c_str(), &failed, &length);
        if (failed) {
            error = Take(p, length);
            // LoadAll recognizes a failure by a non-empty error, so an exception without a message
            // still needs some text.
            if (error.empty()) error = "unknown error";
            return std::nullopt;
        }
        if (!p) return std::nullopt;
        return Take(p, length);
    }
    bool SetItem(const std::string& key, const std::string& value, std::string& error) override {
        char* p = pl_web_storage_set(key.c_str(), value.data(), int(value.size()));
        if (!p) return true;
        error = Take(p);
        return false;
    }
    bool HasItem(const std::string& key) override { return pl_web_storage_has(key.c_str()) != 0; }
    bool CopyItem(const std::string& from, const std::string& to, std::string& error) override {
        char* p = pl_web_storage_copy(from.c_str(), to.c_str());
        if (!p) return true;
        error = Take(p);
        return false;
    }
};

}  // namespace

std::unique_ptr<WebStorage> BrowserStorage() { return std::make_unique<LocalStorage>(); }

#endif  // __EMSCRIPTEN__

}  // namespace pl
