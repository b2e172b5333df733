// RunDesktop: the world's frames in a window, one frame function per frame (the web loop
// calls the same kind of function from the browser's animation frames).
//
// A frame: window events (pointer, keys, text, size) -> World::RunFrame with the real frame
// time (the render hook draws the 3D scene during it) -> the UI list over it -> swap; then a
// short sleep when vsync did not already hold the frame to the target rate (a hidden or
// virtual display has no vsync). Closing the window runs the application-quit hooks.
// A screenshot asked for (RequestScreenshot) is read after the UI is drawn and before the swap,
// while the back buffer still holds the frame.
//
// PARKLINE_FRAME_STAMPS=1 in the environment prints, once the first frame of a run and the
// first frame of each newly loaded scene are shown (swapped and finished), one line on stderr:
//   parkline: frame-stamp scene=Startup frame=0 realtime_ns=1734912345678901234
// tools/bench.sh starts the binary and reads the first of them: process start to first frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Font.h"

#if defined(PARKLINE_WINDOW)
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/render/Gl.h"
#endif

namespace pl {

#if defined(PARKLINE_WINDOW)

namespace {
using Clock = std::chrono::steady_clock;

// The capture asked for while a desktop run draws; `live` only during RunDesktop.
struct PendingShot {
    bool live = false;
    std::string path;
    Function<void(bool)> done;
};
PendingShot g_shot;

struct DesktopRun {
    const RunOptions& options;
    DesktopWindow& window;
    Clock::time_point last = Clock::now();
    long frame = 0;
    int exitCode = 0;
    const bool stamps = std::getenv("PARKLINE_FRAME_STAMPS") != nullptr;
    std::string stampedScene{};

    // One frame; false once the run is over.
    bool Frame() {
        window.PollEvents();
        Audio::Update();
        World& w = World::Get();
        if (window.closeRequested()) return false;
        const Clock::time_point now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A run that ends in a screenshot steps its frames by the clock of a headless run, so the
        // same command gives the same picture however fast the machine draws.
        const bool fixed = frame == 0 || options.fixedStep || !options.screenshotPath.empty();
        w.RunFrame(fixed ? options.frameSeconds : dt);
        window.DrawUi();
        if (!g_shot.path.empty()) {
            const std::string path = std::move(g_shot.path);
            Function<void(bool)> done = std::move(g_shot.done);
            g_shot.path.clear();
            g_shot.done = nullptr;
            const bool ok = window.SaveScreenshot(path);
            if (done) done(ok);
        }
        ++frame;
        const bool lastFrame = options.frames >= 0 && frame >= options.frames;
        if (lastFrame && !options.screenshotPath.empty()) {
            exitCode = window.SaveScreenshot(options.screenshotPath) ? 0 : 1;
            if (exitCode == 0) std::fprintf(stderr, "parkline: screenshot written to %s\n", options.screenshotPath.c_str());
        }
        window.Swap();
        if (stamps && (frame == 1 || w.activeScene() != stampedScene)) Stamp(w.activeScene());
        if (lastFrame || w.quitRequested()) return false;
        if (options.afterFrame && !options.afterFrame()) return false;
        Pace(now);
        return true;
    }

    void Stamp(const std::string& scene) {
        glFinish();  // the frame is on the screen, not just queued
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::fprintf(stderr, "parkline: frame-stamp scene=%s frame=%ld realtime_ns=%lld\n", scene.c_str(), frame - 1,
                     (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
        stampedScene = scene;
    }

    void Pace(Clock::time_point frameStart) {
        const int fps = Time::targetFrameRate();
        if (fps <= 0) return;
        const auto budget = std::chrono::duration<double>(1.0 / fps);
        const auto spent = Clock::now() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
};
}  // namespace

int RunDesktop(const RunOptions& o) {
    InstallEngineSystems();
    DesktopWindow window;
    WindowDesc desc;
    desc.width = o.width;
    desc.height = o.height;
    desc.title = o.title;
    desc.samples = o.samples;
    // The sound device and the font's atlas are made on worker threads while the GL context
    // is: neither needs it, and the first frame no longer waits for them. They start once GLFW
    // is up: started before, they slowed glfwInit's loading of the GL libraries by about as
    // much as they took off the first frame. Sound lives as long as the window: a run without
    // one opens no device.
    desc.whileContextIsMade = [] {
        Audio::OpenInBackground();
        Font::PrepareDefault();
    };
    std::string error;
    if (!window.Open(desc, &error)) {
        Audio::Close();
        std::fprintf(stderr, "parkline: cannot open a window: %s\n", error.c_str());
        std::fprintf(stderr, "parkline: use --headless to run without a display\n");
        return 1;
    }
    window.InstallRenderHook();
    DesktopRun run{o, window};
    g_shot = {};
    g_shot.live = true;
    while (run.Frame()) {
    }
    g_shot = {};
    World::Get().Quit();
    Audio::Close();
    window.Close();
    return run.exitCode;
}

bool RequestScreenshot(const std::string& path, Function<void(bool)> done) {
    if (!g_shot.live || path.empty()) return false;
    g_shot.path = path;
    g_shot.done = std::move(done);
    return true;
}

#else

int RunDesktop(const RunOptions&) {
    std::fprintf(stderr, "parkline: this build has no window (PARKLINE_WINDOW is off); use --headless\n");
    return 1;
}

bool RequestScreenshot(const std::string&, Function<void(bool)>) { return false; }

#endif

}  // namespace pl
