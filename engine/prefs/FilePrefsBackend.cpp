#include "engine/prefs/FilePrefsBackend.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsJson.h"

namespace pl {

namespace {

namespace fs = std::filesystem;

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

// Reads the whole file behind `fd`; false with errno set when a read fails.
bool ReadAll(int fd, std::string& out) {
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

FilePrefsBackend::FilePrefsBackend(std::string path) : path_(std::move(path)) {}

PrefsEntries FilePrefsBackend::LoadAll() {
    keepOff_ = false;
    RemoveStaleTemps();

    // Non-blocking, so that a pipe or device in the file's place cannot hang the start-up;
    // it makes no difference to reading a regular file.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return {};  // a fresh installation
        struct stat st;
        if (::lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            SetAside("it cannot be read: " + ErrorText(error));
        } else {
            Log::Error("Prefs: cannot read " + path_ + ": " + ErrorText(error) +
                       "; starting from defaults");
        }
        return {};
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Log::Error("Prefs: cannot read " + path_ + ": not a regular file; starting from defaults");
        return {};
    }
    std::string text;
    const bool read = ReadAll(fd, text);
    const int error = errno;
    ::close(fd);
    if (!read) {
        SetAside("it cannot be read: " + ErrorText(error));
        return {};
    }

    PrefsEntries entries;
    std::string fault;
    if (!DecodePrefs(text, entries, fault)) {
        SetAside(fault);
        return {};
    }
    return entries;
}

void FilePrefsBackend::SetAside(const std::string& what) {
    char stamp[32] = "unknown-time";
    const std::time_t now = std::time(nullptr);
    std::tm utc;
    if (::gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%SZ", &utc);
    // Two damaged stores in one second must not overwrite each other.
    std::string aside = path_ + ".damaged-" + stamp;
    for (int n = 2; Exists(aside) && n < 1000; ++n) aside = path_ + ".damaged-" + stamp + "-" + std::to_string(n);

    std::string why;
    if (Exists(aside)) why = "no free name";
    else if (::rename(path_.c_str(), aside.c_str()) != 0) why = ErrorText(errno);
    if (!why.empty()) {
        keepOff_ = true;
        Log::Error("Prefs: " + path_ + " is damaged (" + what + ") and cannot be set aside (" + why +
                   "); starting from defaults and not saving over it");
        return;
    }
    SyncFolder(FolderOf(path_));
    Log::Warning("Prefs: " + path_ + " is damaged (" + what + "); set aside as " + aside +
                 ", starting from defaults");
}

void FilePrefsBackend::RemoveStaleTemps() const {
    const std::string prefix = fs::path(path_).filename().string() + ".tmp-";
    const long self = static_cast<long>(::getpid());
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(path_), ec), end; !ec && it != end; it.increment(ec)) {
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
    if (keepOff_) {
        Log::Error("Prefs: not saving " + path_ +
                   ": it holds a damaged store that could not be set aside; the entries are kept in memory");
        return false;
    }
    const std::string text = EncodePrefs(entries);
    const std::string folder = FolderOf(path_);
    const std::string temp = TempName(path_, static_cast<long>(::getpid()));

    const auto fail = [&](const std::string& step, const std::string& why) {
        ::unlink(temp.c_str());
        Log::Error("Prefs: cannot save " + path_ + " (" + step + ": " + why +
                   "); the entries are kept in memory");
        return false;
    };

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail("creating the folder " + folder, ec.message());

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("creating " + temp, ErrorText(errno));
    if (!WriteAll(fd, text)) {
        const int error = errno;
        ::close(fd);
        return fail("writing " + temp, ErrorText(error));
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("flushing " + temp, ErrorText(error));
    }
    if (::close(fd) != 0) return fail("closing " + temp, ErrorText(errno));
    if (::rename(temp.c_str(), path_.c_str()) != 0) return fail("renaming " + temp, ErrorText(errno));
    SyncFolder(folder);
    return true;
}

}  // namespace pl
