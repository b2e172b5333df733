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

WebPrefsBackend::WebPrefsBackend(std::unique_ptr<WebStorage> storage) : storage_(std::move(storage)) {}

PrefsEntries WebPrefsBackend::LoadAll() {
    keepOff_ = false;
    std::string error;
    const std::optional<std::string> text = storage_->GetItem(kKey, error);
    if (!error.empty()) {
        Log::Error("Prefs: cannot read " + kWhere + " (" + error + "); starting from defaults");
        return {};
    }
    if (!text) return {};  // a first visit
    PrefsEntries entries;
    std::string fault;
    if (!DecodePrefs(*text, entries, fault)) {
        SetAside(*text, fault);
        return {};
    }
    return entries;
}

void WebPrefsBackend::SetAside(const std::string& text, const std::string& what) {
    char stamp[32] = "unknown-time";
    const std::time_t now = std::time(nullptr);
    std::tm utc;
    if (::gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%SZ", &utc);
    const std::string base = std::string(kKey) + ".damaged-" + stamp;
    std::string aside = base;
    for (int n = 2; storage_->HasItem(aside) && n < 1000; ++n) aside = base + "-" + std::to_string(n);

    std::string why;
    if (storage_->HasItem(aside)) why = "no free name";
    else storage_->SetItem(aside, text, why);
    if (!why.empty()) {
        keepOff_ = true;
        Log::Error("Prefs: " + kWhere + " is damaged (" + what + ") and cannot be set aside (" + why +
                   "); starting from defaults and not saving over it");
        return;
    }
    Log::Warning("Prefs: " + kWhere + " is damaged (" + what + "); set aside as \"" + aside +
                 "\", starting from defaults");
}

bool WebPrefsBackend::StoreAll(const PrefsEntries& entries) {
    if (keepOff_) {
        Log::Error("Prefs: not saving " + kWhere +
                   ": it holds a damaged store that could not be set aside; the entries are kept in memory");
        return false;
    }
    std::string error;
    if (!storage_->SetItem(kKey, EncodePrefs(entries), error)) {
        Log::Error("Prefs: cannot save " + kWhere + " (" + error + "); the entries are kept in memory");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// window.localStorage

#if defined(__EMSCRIPTEN__)

// Each returns a malloc'd UTF-8 text (freed by the caller) or null. Browsers throw from
// localStorage when storage is blocked (cookies off, some private modes) or full.
EM_JS(char*, pl_web_storage_get, (const char* key, int* failed), {
    function text(s) {
        var n = lengthBytesUTF8(s) + 1;
        var p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    }
    try {
        HEAP32[failed >> 2] = 0;
        var v = window.localStorage.getItem(UTF8ToString(key));
        return v === null ? 0 : text(v);
    } catch (e) {
        HEAP32[failed >> 2] = 1;
        return text(String(e && e.message || e));
    }
});

EM_JS(char*, pl_web_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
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
        return 0;
    }
});

namespace {

std::string Take(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

class LocalStorage final : public WebStorage {
public:
    std::optional<std::string> GetItem(const std::string& key, std::string& error) override {
        int failed = 0;
        char* p = pl_web_storage_get(key.c_str(), &failed);
        if (failed) {
            error = Take(p);
            if (error.empty()) error = "unknown error";
            return std::nullopt;
        }
        if (!p) return std::nullopt;
        return Take(p);
    }
    bool SetItem(const std::string& key, const std::string& value, std::string& error) override {
        char* p = pl_web_storage_set(key.c_str(), value.c_str());
        if (!p) return true;
        error = Take(p);
        return false;
    }
    bool HasItem(const std::string& key) override { return pl_web_storage_has(key.c_str()) != 0; }
};

}  // namespace

std::unique_ptr<WebStorage> BrowserStorage() { return std::make_unique<LocalStorage>(); }

#endif  // __EMSCRIPTEN__

}  // namespace pl
