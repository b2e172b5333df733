/*
 * Sends each log line to stderr and to every registered listener, all through one process-wide
 * registry. Errors and exceptions written while no screen listener is registered are also held in
 * a short backlog, which the next screen listener receives as a single message. Echo is separate:
 * it turns outside text into a bounded, printable form for use in a line.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/prefs/PrefsJson.h"

namespace pl {

namespace {
constexpr std::size_t kBacklog = 8;

struct Registry {
    std::vector<std::pair<int, Log::Listener>> listeners;
    std::vector<int> screenListeners;
    std::vector<std::pair<LogKind, std::string>> unshown;  // errors no screen listener has had
    // Only ever counts up, so the id of a removed listener is not handed out again.
    int nextId = 1;
    bool echo = true;
    bool verbose = false;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

const char* LogKindName(LogKind kind) {
    switch (kind) {
        case LogKind::Error: return "error";
        case LogKind::Assert: return "assert";
        case LogKind::Warning: return "warning";
        case LogKind::Log: return "log";
        case LogKind::Exception: return "exception";
        case LogKind::Debug: return "debug";
    }
    return "log";
}

void Log::Write(LogKind kind, std::string_view text) {
    Registry& r = Reg();
    std::string line(text);
    // Echo and verbose govern stderr only; listeners get every line, Debug included.
    if (r.echo && (kind != LogKind::Debug || r.verbose)) {
        if (kind == LogKind::Log || kind == LogKind::Debug)
            std::fprintf(stderr, "%s\n", line.c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", LogKindName(kind), line.c_str());
    }
    if (r.screenListeners.empty() && (kind == LogKind::Error || kind == LogKind::Exception)) {
        // When full, the oldest entry makes room, so the backlog holds the latest 8.
        if (r.unshown.size() == kBacklog) r.unshown.erase(r.unshown.begin());
        r.unshown.emplace_back(kind, line);
    }
    // A copy, so that a listener may subscribe or unsubscribe while being called.
    const auto listeners = r.listeners;
    // Because the loop runs over the copy, a listener removed during this write is still called
    // for this line, and one added is not.
    for (const auto& [id, fn] : listeners) fn(kind, line);
}

int Log::AddListener(Listener listener) {
    Registry& r = Reg();
    const int id = r.nextId++;
    r.listeners.emplace_back(id, std::move(listener));
    return id;
}

int Log::AddScreenListener(Listener listener) {
    Registry& r = Reg();
    // Emptying the backlog here means its errors are handed over once, not again to a later screen
    // listener.
    const auto unshown = std::exchange(r.unshown, {});
    // The original is moved into the registry below, so this copy is the one left to call.
    const Listener first = listener;
    const int id = AddListener(std::move(listener));
    r.screenListeners.push_back(id);
    if (unshown.empty()) return id;
    LogKind kind = LogKind::Error;
    std::string text;
    for (const auto& [k, t] : unshown) {
        // One exception makes the whole message an exception: Error "a" then Exception "b" arrive
        // as a single Exception "a\nb".
        if (k == LogKind::Exception) kind = k;
        text += (text.empty() ? "" : "\n") + t;
    }
    first(kind, text);
    return id;
}

void Log::ForgetUnshown() { Reg().unshown.clear(); }

void Log::RemoveListener(int id) {
    // Does nothing for an ordinary listener's id. Once the last screen id is gone, Write starts
    // filling the backlog again.
    std::erase(Reg().screenListeners, id);
    auto& v = Reg().listeners;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->first == id) {
            v.erase(it);
            return;
        }
}

std::string Log::Echo(std::string_view outside, size_t maxBytes) {
    std::string out;
    for (size_t i = 0; i < outside.size();) {
        // Checked before each piece, so pieces are never split and the result may run past
        // maxBytes: with 4, "ab", a newline and "cd" give ab\x0A... in full.
        if (out.size() >= maxBytes) return out + "...";
        const unsigned char b = static_cast<unsigned char>(outside[i]);
        // Doubling backslashes keeps a typed \x0A distinct from the escape of a real newline byte.
        if (b == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        if (b >= 0x20 && b < 0x7f) {
            out += char(b);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence of 2 to 4 bytes stays as it is.
        size_t n = 0;
        if (b >= 0x80)
            for (size_t len = 2; len <= 4 && i + len <= outside.size() && !n; ++len)
                if (IsValidUtf8(outside.substr(i, len))) n = len;
        if (n) {
            out.append(outside.substr(i, n));
            i += n;
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
        ++i;
    }
    return out;
}

void Log::SetEcho(bool echo) { Reg().echo = echo; }
void Log::SetVerbose(bool verbose) { Reg().verbose = verbose; }

}  // namespace pl
