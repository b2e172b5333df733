// The device vibrator: vibrate for a number of milliseconds, or play a pattern of pause and
// vibration durations. The desktop and headless builds have none and write what would be
// played to the log at debug level ("Vibrate 10 ms", "Vibrate pattern 20, 20 repeat -1");
// the web build installs the browser's vibrator as its backend.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pl {

class Vibrator {
public:
    // What a platform provides.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void Vibrate(int64_t ms) = 0;
        // Durations alternate pause and vibration, starting with a pause. repeat is the index
        // to loop from, or -1 to play the pattern once.
        virtual void Pattern(const std::vector<int64_t>& pattern, int repeat) = 0;
    };

    static void Vibrate(int64_t ms);
    static void Pattern(const std::vector<int64_t>& pattern, int repeat = -1);

    // Installs a backend; null puts back the log backend.
    static void SetBackend(std::unique_ptr<Backend> backend);
};

}  // namespace pl
