#include "engine/prefs/FilePrefsBackend.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/OutsideInput.h"

namespace pl {

namespace {

namespace fs = std::filesystem;

// Links followed before the path counts as a loop (the kernel's own limit).
constexpr int kMaxLinks = 40;

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string TempName(const std::string& path, long pid) { return path + ".tmp-" + std::to_string(pid); }

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// "a folder", "a named pipe", ...: what stands where a regular file should.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link that cannot be followed";
    return "not a regular file";
}

// Makes a rename inside `folder` durable. Some file systems cannot sync a folder; the rename
// itself is still atomic there, so a failure is not worth a log line.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Puts `text` at `target` whole: a temporary file beside it, flushed, renamed over it. `mode`
// gives the new file's permission bits exactly; without one a new file gets 0644 less the
// umask. On failure returns what failed ("writing /x/prefs.json.tmp-12: No space left on
// device") and leaves no temporary file behind.
std::string WriteWhole(const std::string& target, const std::string& text, std::optional<mode_t> mode) {
    const std::string folder = FolderOf(target);
    const std::string temp = TempName(target, static_cast<long>(::getpid()));
    const auto fail = [&](const std::string& step, int error) {
        ::unlink(temp.c_str());
        return step + ": " + ErrorText(error);
    };

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "creating the folder " + folder + ": " + ec.message();

    // Private until its bits are set, so a store kept 0600 is never readable by others.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode ? 0600 : 0644);
    if (fd < 0) return fail("creating " + temp, errno);
    const auto failOpen = [&](const std::string& step) {
        const int error = errno;
        ::close(fd);
        return fail(step, error);
    };
    if (mode && ::fchmod(fd, *mode) != 0) return failOpen("setting the permissions of " + temp);
    if (!WriteAll(fd, text)) return failOpen("writing " + temp);
    if (::fsync(fd) != 0) return failOpen("flushing " + temp);
    if (::close(fd) != 0) return fail("closing " + temp, errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("renaming " + temp, errno);
    SyncFolder(folder);
    return {};
}

}  // namespace

FilePrefsBackend::FilePrefsBackend(std::string path) : path_(std::move(path)) {}

std::string FilePrefsBackend::Target() const {
    fs::path p = path_;
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::error_code ec;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p.string();
}

void FilePrefsBackend::KeepOff(const std::string& why, const std::string& message) {
    keepOff_ = true;
    keepOffWhy_ = why;
    Log::Error(message);
}

PrefsEntries FilePrefsBackend::LoadAll() {
    keepOff_ = false;
    keepOffWhy_.clear();
    extras_.clear();
    const std::string target = Target();
    RemoveStaleTemps(target);
    const std::string unread = "Prefs: cannot read " + path_ + ": ";
    const std::string keptOff = "; starting from defaults and not saving over it";

    // Non-blocking, so that a pipe or device in the file's place cannot hang the start-up;
    // it makes no difference to reading a regular file.
    const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return {};  // a fresh installation
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0)
            Log::Error(unread + ErrorText(error) + "; starting from defaults");
        else if (S_ISREG(st.st_mode))  // there but closed to us: it holds the player's progress all the same
            KeepOff("it could not be read", unread + ErrorText(error) + keptOff);
        else  // a socket; StoreAll looks again before every save
            Log::Error(unread + "it is " + KindOf(st.st_mode) + keptOff);
        return {};
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        KeepOff("it could not be read", unread + ErrorText(error) + keptOff);
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        // Left alone; StoreAll looks again before every save.
        Log::Error(unread + "it is " + KindOf(st.st_mode) + keptOff);
        return {};
    }
    std::string text;
    const int failed = static_cast<std::size_t>(st.st_size) > kInputFileCap ? EFBIG : ReadCapped(fd, kInputFileCap, text);
    ::close(fd);
    if (failed == EFBIG) {
        KeepOff("it is " + SizeCapText(kInputFileCap), unread + "it is " + SizeCapText(kInputFileCap) + keptOff);
        return {};
    }
    if (failed != 0) {
        KeepOff("it could not be read", unread + ErrorText(failed) + keptOff);
        return {};
    }

    PrefsDocument doc;
    std::string fault;
    if (!DecodePrefs(text, doc, fault)) {
        SetAside(target, fault);
        return {};
    }
    extras_ = std::move(doc.extras);
    if (!doc.dropped.empty()) KeepAsideCopy(target, text, st.st_mode & 07777, doc);
    return std::move(doc.entries);
}

std::string FilePrefsBackend::FreeAsideName(const std::string& target) const {
    const std::string stamp = DamagedStamp(std::time(nullptr));
    // Two damaged stores in one second must not overwrite each other.
    std::string aside = target + ".damaged-" + stamp;
    for (int n = 2; Exists(aside) && n < 1000; ++n) aside = target + ".damaged-" + stamp + "-" + std::to_string(n);
    return Exists(aside) ? std::string() : aside;
}

void FilePrefsBackend::SetAside(const std::string& target, const std::string& what) {
    const std::string aside = FreeAsideName(target);
    std::string why;
    if (aside.empty()) why = "no free name";
    else if (::rename(target.c_str(), aside.c_str()) != 0) why = ErrorText(errno);
    if (!why.empty()) {
        KeepOff("it holds a damaged store that could not be set aside",
                "Prefs: " + path_ + " is damaged (" + what + ") and cannot be set aside (" + why +
                    "); starting from defaults and not saving over it");
        return;
    }
    SyncFolder(FolderOf(target));
    Log::Error("Prefs: " + path_ + " is damaged (" + what + "); set aside as " + aside + ", starting from defaults");
}

void FilePrefsBackend::KeepAsideCopy(const std::string& target, const std::string& text, mode_t mode,
                                     const PrefsDocument& doc) {
    // A copy rather than a rename: until the entries that read are saved, the file at the path
    // still holds them.
    const std::string aside = FreeAsideName(target);
    const std::string why = aside.empty() ? "no free name" : WriteWhole(aside, text, mode);
    if (!why.empty()) {
        KeepOff("it holds damaged entries that could not be set aside", PartlyReadText(path_, doc, aside, why));
        return;
    }
    Log::Error(PartlyReadText(path_, doc, aside));
    StoreAll(doc.entries);
}

void FilePrefsBackend::RemoveStaleTemps(const std::string& target) const {
    const std::string prefix = fs::path(target).filename().string() + ".tmp-";
    const long self = static_cast<long>(::getpid());
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        const auto [ptr, err] = std::from_chars(first, last, pid);
        if (err != std::errc() || ptr != last || pid <= 0) continue;
        // Ours is left over from an earlier failed save; another writer's is stale once that
        // process is gone. A live writer's temp is left alone.
        const bool gone = pid == self || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (gone) ::unlink(it->path().c_str());
    }
}

bool FilePrefsBackend::StoreAll(const PrefsEntries& entries) {
    const std::string kept = "; the entries are kept in memory";
    if (keepOff_) {
        Log::Error("Prefs: not saving " + path_ + ": " + keepOffWhy_ + kept);
        return false;
    }
    const std::string target = Target();
    std::optional<mode_t> mode;
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            Log::Error("Prefs: cannot save " + path_ + " (it is " + KindOf(st.st_mode) + "; not saving over it)" + kept);
            return false;
        }
        mode = st.st_mode & 07777;
    }
    const std::string failure = WriteWhole(target, EncodePrefs(entries, extras_), mode);
    if (!failure.empty()) {
        Log::Error("Prefs: cannot save " + path_ + " (" + failure + ")" + kept);
        return false;
    }
    return true;
}

}  // namespace pl
