// The key-value store in one JSON file (desktop, headless).
//
// Saving writes the whole document to "<file>.tmp-<pid>" in the same folder, flushes it to the
// disk, renames it over the file and flushes the folder: a crash at any moment leaves either the
// old store or the new one, never a mix. The folder is created when missing. Temporary files of
// writers that died mid-save are removed the next time a store is opened there. A save keeps
// the file's permission bits and the top-level members a later version added. When the path is
// a symbolic link, the file it leads to is the store: read, saved and set aside there.
//
// What goes wrong, and what the store does (every case is logged as an error, which the error
// overlay shows; nothing here throws):
// - a damaged document (not JSON, nested too deep, wrong shape) is renamed to
//   "<file>.damaged-<UTC time>" and the store starts empty, so the game starts from its
//   defaults and the old bytes stay on disk for a look;
// - damaged entries in a sound document: the file is copied to such a name, the entries that
//   read are kept and written back, and each dropped key is named in the log;
// - a file that cannot be read (no permission, a read error), or one larger than 16 MB, is
//   left as it is and never saved over in this run; so is a damaged file that cannot be set
//   aside;
// - something other than a regular file at the path (a folder, a pipe, a device) is left alone:
//   no save replaces it while it is there;
// - a failed save leaves the caller's entries untouched.
#pragma once

#include <string>

#include <sys/types.h>

#include "engine/prefs/PrefsBackend.h"
#include "engine/prefs/PrefsJson.h"

namespace pl {

class FilePrefsBackend final : public PrefsBackend {
public:
    explicit FilePrefsBackend(std::string path);

    PrefsEntries LoadAll() override;
    bool StoreAll(const PrefsEntries& entries) override;
    std::string FilePath() const override { return path_; }

private:
    // The file the path leads to, through any symbolic links.
    std::string Target() const;
    void RemoveStaleTemps(const std::string& target) const;
    std::string FreeAsideName(const std::string& target) const;
    void SetAside(const std::string& target, const std::string& what);
    void KeepAsideCopy(const std::string& target, const std::string& text, mode_t mode, const PrefsDocument& doc);
    void KeepOff(const std::string& why, const std::string& message);

    std::string path_;
    // Set when the file holds what this run could not read or set aside: writing would destroy
    // it. `keepOffWhy_` says why, for the refusals.
    bool keepOff_ = false;
    std::string keepOffWhy_;
    PrefsExtras extras_;
};

}  // namespace pl
