// The key-value store in the browser: the whole store as one PrefsJson document under one
// localStorage key, "parkline.prefs", rewritten on every change (Prefs writes through), so a
// reload or a closed tab loses nothing. One setItem replaces the old text whole, which is the
// all-or-nothing save the store asks of a backend.
//
// A damaged document is copied, exactly as stored, to "parkline.prefs.damaged-<UTC time>" and
// logged as an error (which the error overlay shows), as with the file backend: the game starts
// from its defaults, or, when only some entries are damaged, from the entries that read, which
// are written back at once. If the copy cannot be made (storage full), the store keeps off the
// damaged text rather than overwrite it. A save keeps the top-level members a later version
// added. A browser that refuses storage altogether (blocked, or full) leaves the store working
// in memory, with the failure logged.
//
// The storage itself sits behind WebStorage so that everything but the browser calls runs and
// is tested natively; BrowserStorage() is the window's localStorage (web build only).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/PrefsBackend.h"
#include "engine/prefs/PrefsJson.h"

namespace pl {

// A string store shaped like the Web Storage API.
class WebStorage {
public:
    virtual ~WebStorage() = default;
    // The text under `key`; empty when there is none. `error` is set (and nothing returned)
    // when the storage can't be read at all.
    virtual std::optional<std::string> GetItem(const std::string& key, std::string& error) = 0;
    // False with `error` set when the browser refuses (quota, storage blocked).
    virtual bool SetItem(const std::string& key, const std::string& value, std::string& error) = 0;
    virtual bool HasItem(const std::string& key) = 0;
    // Copies the text under `from` to `to` as it is stored, whatever it holds. False with
    // `error` set when the browser refuses.
    virtual bool CopyItem(const std::string& from, const std::string& to, std::string& error) = 0;
};

class WebPrefsBackend final : public PrefsBackend {
public:
    static constexpr const char* kKey = "parkline.prefs";

    explicit WebPrefsBackend(std::unique_ptr<WebStorage> storage);

    PrefsEntries LoadAll() override;
    bool StoreAll(const PrefsEntries& entries) override;

private:
    // Copies the stored document aside; the name of the copy, or empty (and `why` set).
    std::string CopyAside(std::string& why);

    std::unique_ptr<WebStorage> storage_;
    // Set when a damaged document could not be set aside: writing would destroy it.
    bool keepOff_ = false;
    PrefsExtras extras_;
};

#if defined(__EMSCRIPTEN__)
// window.localStorage.
std::unique_ptr<WebStorage> BrowserStorage();
#endif

}  // namespace pl
