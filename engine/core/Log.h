// The engine's log: plain lines with a kind, written to stderr and handed to listeners
// (the error overlay, the headless runner's state dump, tests).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Function.h"

namespace pl {

enum class LogKind { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4, Debug = 5 };

const char* LogKindName(LogKind kind);

class Log {
public:
    using Listener = Function<void(LogKind, const std::string& text)>;

    static void Write(LogKind kind, std::string_view text);
    static void Info(std::string_view text) { Write(LogKind::Log, text); }
    static void Warning(std::string_view text) { Write(LogKind::Warning, text); }
    static void Error(std::string_view text) { Write(LogKind::Error, text); }
    static void Exception(std::string_view text) { Write(LogKind::Exception, text); }
    static void Assert(std::string_view text) { Write(LogKind::Assert, text); }
    // Developer detail (the vibrator's patterns, ...): shown only when verbose.
    static void Debug(std::string_view text) { Write(LogKind::Debug, text); }

    // Returns an id for RemoveListener. Listeners may add or remove listeners while called.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // A listener that shows entries on screen (the error overlay). Errors and exceptions logged
    // while no such listener is registered (the store is read before the first scene exists; a
    // scene load replaces the overlay) wait, the last few of them, and are handed to the next one
    // as it registers: one call, their texts one per line in the order logged, of the kind
    // exception if any of them was one, else error.
    static int AddScreenListener(Listener listener);
    // Drops the entries waiting for a screen (a clean slate for tests).
    static void ForgetUnshown();

    // stderr output: on by default; tests and the headless runner may quiet it.
    static void SetEcho(bool echo);
    static void SetVerbose(bool verbose);

    // Outside text (a file name, a script word, a token of a damaged file) made safe to print
    // in a message: control bytes, backslashes and bytes that are not UTF-8 become \xNN (\\),
    // and text past `maxBytes` is cut, marked "...".
    static std::string Echo(std::string_view outside, size_t maxBytes = 80);
};

}  // namespace pl
