/*
 * Forwards each static call to one backend shared by the process, which writes to the log until
 * SetBackend installs another.
 */
#include "engine/platform/Vibrator.h"

#include <string>

#include "engine/core/Log.h"

namespace pl {

namespace {

class LogBackend final : public Vibrator::Backend {
public:
    void Vibrate(int64_t ms) override { Log::Debug("Vibrate " + std::to_string(ms) + " ms"); }
    void Pattern(const std::vector<int64_t>& pattern, int repeat) override {
        std::string s = "Vibrate pattern ";
        for (size_t i = 0; i < pattern.size(); ++i) s += (i ? ", " : "") + std::to_string(pattern[i]);
        Log::Debug(s + " repeat " + std::to_string(repeat));
    }
};

// A function-local static, built on first use, so even a call made during static initialisation
// finds a backend.
std::unique_ptr<Vibrator::Backend>& Current() {
    static std::unique_ptr<Vibrator::Backend> backend = std::make_unique<LogBackend>();
    return backend;
}

}  // namespace

void Vibrator::Vibrate(int64_t ms) { Current()->Vibrate(ms); }
void Vibrator::Pattern(const std::vector<int64_t>& pattern, int repeat) { Current()->Pattern(pattern, repeat); }

void Vibrator::SetBackend(std::unique_ptr<Backend> backend) {
    // Null is replaced here, so the forwarding calls above need no check. The previous backend is
    // destroyed.
    Current() = backend ? std::move(backend) : std::make_unique<LogBackend>();
}

}  // namespace pl
