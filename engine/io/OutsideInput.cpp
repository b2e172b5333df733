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

namespace {

// Builds the document, and stops it at `depthCap` containers deep: the reader keeps its own
// stack instead of recursing, and the cap stops a document before it gets deep enough to
// overflow the recursive walks that follow (the readers', a copy's).
class DocumentBuilder final : public JsonEvents {
public:
    DocumentBuilder(JsonValue& out, int depthCap) : root_(out), depthCap_(depthCap) {}
    std::string error;  // set when the depth stops the text

    bool Null() override { return Put(JsonValue()); }
    bool Bool(bool b) override { return Put(JsonValue(b)); }
    bool Integer(std::int64_t n) override { return Put(JsonValue(n)); }
    bool Unsigned(std::uint64_t n) override { return Put(JsonValue(n)); }
    bool Float(double d, std::string_view) override { return Put(JsonValue(d)); }
    bool String(std::string& s) override { return Put(JsonValue(std::move(s))); }
    bool Key(std::string& name) override {
        member_ = &(*open_.back())[name];
        return true;
    }
    bool BeginObject() override { return Open(JsonValue::Object()); }
    bool EndObject() override { return Close(); }
    bool BeginArray() override { return Open(JsonValue::Array()); }
    bool EndArray() override { return Close(); }

private:
    // The value where it goes: the whole document, the open array's next item, or the member
    // whose name came last (a name given again: its first place).
    JsonValue* Place(JsonValue&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        JsonValue& parent = *open_.back();
        if (parent.IsArray()) return &parent.Push(std::move(v));
        *member_ = std::move(v);
        return member_;
    }
    bool Put(JsonValue&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(JsonValue&& container) {
        if (int(open_.size()) >= depthCap_) {
            error = "nested deeper than " + std::to_string(depthCap_) + " levels";
            return false;
        }
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }
    JsonValue& root_;
    std::vector<JsonValue*> open_;  // the containers open, innermost last
    JsonValue* member_ = nullptr;
    int depthCap_;
};

}  // namespace

bool ParseJsonInput(std::string_view text, JsonValue& out, std::string& error, int depthCap) {
    // JSON has no place for a NUL byte, and the reader would take one for the end of the text.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        error = "not valid JSON: a NUL character at byte " + std::to_string(nul + 1);
        out = nullptr;
        return false;
    }
    DocumentBuilder builder(out, depthCap);
    std::string syntax;
    if (ReadJson(text, builder, syntax)) return true;
    // The token a syntax message quotes is outside text: escaped, and cut when long.
    error = syntax.empty() ? builder.error : "not valid JSON: " + Log::Echo(syntax, 200);
    out = nullptr;
    return false;
}

}  // namespace pl
