// The key-value store in one JSON file (desktop, headless).
//
// Saving writes the whole document to "<file>.tmp-<pid>" in the same folder, flushes it to the
// disk, renames it over the file and flushes the folder: a crash at any moment leaves either the
// old store or the new one, never a mix. The folder is created when missing. Temporary files of
// writers that died mid-save are removed the next time a store is opened there.
//
// A damaged file (not JSON, wrong shape, an entry of the wrong form) or one that cannot be read
// is renamed to "<file>.damaged-<UTC time>" and logged as a warning; the store then starts
// empty, so the game starts from its defaults and the old bytes stay on disk for a look. If it
// cannot even be set aside, the store refuses to write over it. Failed saves are logged as
// errors and leave the caller's entries untouched. Nothing here throws.
#pragma once

#include <string>

#include "engine/prefs/PrefsBackend.h"

namespace pl {

class FilePrefsBackend final : public PrefsBackend {
public:
    explicit FilePrefsBackend(std::string path);

    PrefsEntries LoadAll() override;
    bool StoreAll(const PrefsEntries& entries) override;
    std::string FilePath() const override { return path_; }

private:
    void RemoveStaleTemps() const;
    void SetAside(const std::string& what);

    std::string path_;
    // Set when a damaged file could not be set aside: writing would destroy it.
    bool keepOff_ = false;
};

}  // namespace pl
