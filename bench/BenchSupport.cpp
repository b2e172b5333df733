/*
 * Brings the game to a known state for the benchmarks and gives them its frames, taps and window.
 * PlayLevel runs SetUpGame, rebuilds the world and steps it with Frame until the level's cars are
 * set, so a benchmark calls it before it looks up cars or cells. Taps go from a world position
 * through the main camera to the input state, which the next Frame plays. The world, the store and
 * the window are shared by the whole process, so each level starts by clearing the first two.
 */
#include "bench/BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "Scripts/Main/Car.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Other/Extentions/ExtensionData.h"
#include "Scripts/UI/CanvasController.h"
#include "content/Content.h"
#include "content/LevelFile.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"

#if defined(PARKLINE_WINDOW)
#include "engine/platform/desktop/DesktopWindow.h"
#endif

namespace pl::bench {

void SetUpGame() {
    static bool done = false;
    if (done) return;
    done = true;
    Log::SetEcho(false);
    Prefs::UseMemory();
    InstallEngineSystems();
    content::RegisterAll();
    Screen::SetSize(540, 960);
}

void Frame() { World::Get().RunFrame(1.0f / 60.0f); }

LevelSpawner* Spawner() { return World::Get().FindObjectOfType<LevelSpawner>(); }
Grid* TheGrid() { return World::Get().FindObjectOfType<Grid>(); }

bool PlayLevel(benchmark::State& state, int level, int settleFrames, bool play) {
    SetUpGame();
    World& w = World::Get();
    w.Reset();
    Prefs::DeleteAll();
    // This must follow DeleteAll, which would wipe the stored level.
    ExtensionData::Set(Data::Level, level);
    w.LoadScene("Main");
    // 3600 frames of 1/60 s are the 60 s limit; the spawner is looked up again after each one.
    for (int i = 0; i < 3600; ++i) {
        Frame();
        const LevelSpawner* ls = Spawner();
        if (w.activeScene() == "Main" && ls && ls->isCarSet) {
            for (int k = 0; k < settleFrames; ++k) Frame();
            if (play)
                if (CanvasController* cc = w.FindObjectOfType<CanvasController>()) {
                    cc->Play();
                    for (int k = 0; k < 10; ++k) Frame();
                }
            return true;
        }
    }
    state.SkipWithError("\"Main\" did not set its cars within 60 s of game time");
    return false;
}

int ShownLevel() {
    const LevelSpawner* ls = Spawner();
    // shownIndex counts from 0, so index 24 is level 25; a negative index or no spawner gives 0.
    return ls && ls->shownIndex() >= 0 ? ls->shownIndex() + 1 : 0;
}

std::string ShownLabel(int asked) {
    const int shown = ShownLevel();
    return shown == asked ? std::string() : "shows level " + std::to_string(shown);
}

Vector2 ScreenPoint(const Vector3& world) {
    const Camera* cam = Camera::main();
    if (!cam) return {0, 0};
    const Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vector2 CarPoint(const Car& car) {
    // The car's own child reference comes first, then a direct child with the tag, then the car's
    // own position.
    if (const SceneObject* c = car.child.Get()) return ScreenPoint(c->transform()->position());
    for (const Transform* t : car.transform()->children())
        if (t->gameObject()->CompareTag("CarChild")) return ScreenPoint(t->position());
    return ScreenPoint(car.transform()->position());
}

void Press(Vector2 p) { Input::SetPointer(true, p); }
void Release(Vector2 p) { Input::SetPointer(false, p); }

int LastLevelFile() {
    namespace fs = std::filesystem;
    int last = 0;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop and so 0, not an
    // exception.
    for (const auto& e : fs::directory_iterator(fs::path(content::ContentDir()) / "levels", ec))
        last = std::max(last, content::LevelNumberOf(e.path().filename().string()));
    return last;
}

#if defined(PARKLINE_WINDOW)
DesktopWindow* Window(int samples) {
    static std::unique_ptr<DesktopWindow> window;
    static int openedWith = -1;
    if (window && openedWith == samples) return window.get();
    // The old window closes before the new one opens, so pointers from earlier calls die here. If
    // opening fails, window stays null and the next call tries again.
    window.reset();
    auto win = std::make_unique<DesktopWindow>();
    WindowDesc d;
    d.vsync = false;  // measure the frame, not the display's refresh
    d.resizable = false;
    d.samples = samples;
    std::string error;
    if (!win->Open(d, &error)) {
        std::fprintf(stderr, "parkline_bench: %s\n", error.c_str());
        return nullptr;
    }
    window = std::move(win);
    window->InstallRenderHook();
    openedWith = samples;
    return window.get();
}
#else
DesktopWindow* Window(int) { return nullptr; }
#endif

// Sorts its own copy, so the caller's order stays: {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace pl::bench
