#include "engine/io/OutsideInput.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/BuiltInFiles.h"

namespace pl {

int ReadCapped(int fd, std::size_t cap, std::string& out) {
    out.clear();
    char buffer[16384];
    for (;;) {
        // One byte past the cap tells a file of exactly `cap` bytes from a larger one.
        const std::size_t room = cap + 1 - out.size();
        const ssize_t n = ::read(fd, buffer, room < sizeof buffer ? room : sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > cap) {
            out.clear();
            return EFBIG;
        }
    }
}

std::string SizeCapText(std::size_t cap) {
    return cap % (1 << 20) == 0 ? "larger than " + std::to_string(cap >> 20) + " MB"
                                : "larger than " + std::to_string(cap) + " bytes";
}

#if defined(__EMSCRIPTEN__)
const BuiltInFile* FindBuiltInFile(std::string_view path) {
    for (std::size_t i = 0; i < kBuiltInFileCount; ++i)
        if (kBuiltInFiles[i].path == path) return &kBuiltInFiles[i];
    return nullptr;
}

std::vector<std::string> BuiltInFilesIn(std::string_view dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < kBuiltInFileCount; ++i) {
        const std::string_view p = kBuiltInFiles[i].path;
        if (p.size() > dir.size() + 1 && p.starts_with(dir) && p[dir.size()] == '/' &&
            p.find('/', dir.size() + 1) == std::string_view::npos)
            paths.emplace_back(p);
    }
    return paths;
}

bool ReadInputFile(const std::string& path, std::string& out, std::string& error, std::size_t cap) {
    // The page reads only what the build put into the module.
    const BuiltInFile* f = FindBuiltInFile(path);
    if (!f) {
        error = std::error_code(ENOENT, std::generic_category()).message();
        return false;
    }
    if (f->size > cap) {
        error = SizeCapText(cap);
        return false;
    }
    out.assign(reinterpret_cast<const char*>(f->bytes), f->size);
    return true;
}
#else
bool ReadInputFile(const std::string& path, std::string& out, std::string& error, std::size_t cap) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    const int failed = ReadCapped(fd, cap, out);
    ::close(fd);
    if (failed == 0) return true;
    error = failed == EFBIG ? SizeCapText(cap) : std::error_code(failed, std::generic_category()).message();
    return false;
}
#endif

std::string JsonParseErrorText(const char* what) {
    // nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says where.
    std::string_view text = what;
    if (const auto cut = text.find("] "); cut != std::string_view::npos) text.remove_prefix(cut + 2);
    // The token it quotes is outside text: escaped, and cut when long.
    return "not valid JSON: " + Log::Echo(text, 200);
}

}  // namespace pl
