// A private X server for a test that needs a window, stopped (by its own pid) when the test
// ends. Start() uses the display already there (xvfb-run, a desktop) and returns false when
// neither that nor /usr/bin/Xvfb can be had, so the caller can skip.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace pl::test {

class VirtualDisplay {
public:
    bool Start() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) return true;  // xvfb-run or a desktop
        const std::string xvfb = "/usr/bin/Xvfb";
        if (access(xvfb.c_str(), X_OK) != 0) return false;
        for (int n = 140 + int(getpid() % 300), tries = 0; tries < 20; ++n, ++tries) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            const std::string disp = ":" + std::to_string(n);
            // -terminate: the server ends with its last client, so a crashed test leaves none behind.
            const char* argv[] = {xvfb.c_str(), disp.c_str(), "-screen", "0",         "540x960x24",
                                  "-nolisten",  "tcp",        "-terminate", nullptr};
            if (posix_spawn(&pid_, xvfb.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
            const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int i = 0; i < 100; ++i) {
                if (std::filesystem::exists(sock)) {
                    setenv("DISPLAY", disp.c_str(), 1);
                    started_ = true;
                    return true;
                }
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_) break;  // it gave up (display taken)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            Stop();
        }
        return false;
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        if (started_) unsetenv("DISPLAY");
        started_ = false;
    }
    ~VirtualDisplay() { Stop(); }

private:
    pid_t pid_ = -1;
    bool started_ = false;
};

}  // namespace pl::test
