// The game in the browser (web build only; the browser has no command line): localStorage for
// the store, the browser's vibrator, the first scene, the page's test hook, then the web loop.
// main() never returns while the game runs; it returns 1 when the page has no WebGL 2.
//
// The hook, on window.parkline next to what the engine's web loop puts there:
//   readyAt        performance.now() of the first frame that takes a tap: "Main" has set up
//                  its level's cars (the moment the headless runner starts a script)
//   sdkReadyAt     performance.now() when the publishing SDK reported ready
//   state()        the game state as the headless runner's --dump-state prints it, parsed, plus
//                  `panels`: for each panel of the screen layer (menu, hud, levelCompleted,
//                  gameOverComplete, gameOverUnCompleted, newBest, pause) whether it is
//                  showing, or null when the scene has no such panel
//   history        one {frame, level, state, selected, panels} entry for every frame where one
//                  of those changed, so a test sees a panel that showed (or a car that was
//                  selected) for a moment between two polls
//   carPoint(i)    where to tap car i of the level (its tap target), in client CSS pixels
//   cellPoint(x, z)  the same for the board cell in column x, row z
//   uiPoint(name)  the centre of the active UI element of that name or path ("Play")
// The points are null when there is no such car, cell or element (or no main camera). Tests
// drive the page with real pointer events at these points, as a finger would.
#if defined(__EMSCRIPTEN__)

#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include <emscripten.h>

#include "Scripts/Main/GameController.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/UI/CanvasController.h"
#include "app/StateDump.h"
#include "content/Content.h"
#include "content/LevelFile.h"
#include "content/scenes/StartupScene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PublishingSdk.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/platform/web/WebPrefsBackend.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"

EM_JS(void, pl_web_install_test_hook, (), {
    var p = window.parkline = window.parkline || {};
    p.readyAt = null;
    p.history = [];
    p.state = function() {
        var s = JSON.parse(UTF8ToString(_parkline_test_state()));
        s.panels = JSON.parse(UTF8ToString(_parkline_test_panels()));
        return s;
    };
    function point(kind, a, b) {
        var out = _malloc(8);
        var ok = _parkline_test_point(kind, a, b, out);
        var x = HEAPF32[out >> 2], y = HEAPF32[(out >> 2) + 1];
        _free(out);
        return ok ? p.toClient(x, y) : null;
    }
    p.carPoint = function(i) { return point(0, i, 0); };
    p.cellPoint = function(x, z) { return point(1, x, z); };
    p.uiPoint = function(name) {
        var n = lengthBytesUTF8(name) + 1;
        var s = _malloc(n);
        stringToUTF8(name, s, n);
        var out = _malloc(8);
        var ok = _parkline_test_ui_point(s, out);
        var x = HEAPF32[out >> 2], y = HEAPF32[(out >> 2) + 1];
        _free(out);
        _free(s);
        return ok ? p.toClient(x, y) : null;
    };
});

// Leaving the page (another tab, the home screen, the phone locked) during a level opens the
// pause panel, so that coming back the player resumes by choice rather than straight into play;
// the page asks the same when the phone turns on its side.
EM_JS(void, pl_web_watch_page, (), {
    document.addEventListener("visibilitychange", function() {
        if (document.hidden) _parkline_web_pause_for_page();
    });
});

EM_JS(void, pl_web_ready, (), { window.parkline.readyAt = performance.now(); });

// When the publishing SDK (its stand-in: kReadyDelay after the start-up scene starts it) says it
// is ready: its share of the time to the first frame that takes a tap (docs/performance.md).
EM_JS(void, pl_web_sdk_ready, (), { window.parkline.sdkReadyAt = performance.now(); });

EM_JS(void, pl_web_history, (const char* entry), { window.parkline.history.push(JSON.parse(UTF8ToString(entry))); });

namespace pl::app {

namespace {

constexpr size_t kLogLines = 50;
std::deque<std::string> g_log;  // the last lines, for state()
std::string g_state, g_panels;  // the texts state() last read; they live until the next call

bool Ready() {
    const LevelSpawner* ls = World::Get().FindObjectOfType<LevelSpawner>();
    return World::Get().activeScene() == "Main" && ls && ls->isCarSet;
}

struct Panel {
    const char* name;
    Ref<SceneObject> CanvasController::*member;
};
constexpr Panel kPanels[] = {
    {"menu", &CanvasController::menu},
    {"hud", &CanvasController::hud},
    {"levelCompleted", &CanvasController::levelCompleted},
    {"gameOverComplete", &CanvasController::gameOverComplete},
    {"gameOverUnCompleted", &CanvasController::gameOverUnCompleted},
    {"newBest", &CanvasController::newBest},
    {"pause", &CanvasController::pause},
};

// Two bits a panel: the scene has it, it is showing.
unsigned PanelBits() {
    const CanvasController* cc = World::Get().FindObjectOfType<CanvasController>();
    unsigned bits = 0;
    for (size_t i = 0; cc && i < std::size(kPanels); ++i)
        if (const SceneObject* o = (cc->*kPanels[i].member).Get())
            bits |= (1u | (o->activeInHierarchy() ? 2u : 0u)) << (2 * i);
    return bits;
}

// {"menu":true,"hud":false,...}: null for a panel the scene lacks.
std::string PanelsJson(unsigned bits) {
    std::string out = "{";
    for (size_t i = 0; i < std::size(kPanels); ++i) {
        const unsigned b = (bits >> (2 * i)) & 3u;
        if (i) out += ",";
        out += std::string("\"") + kPanels[i].name + "\":" + (b == 0 ? "null" : b == 3 ? "true" : "false");
    }
    return out + "}";
}

// After every frame: the ready mark once, and a history entry when level, state or panels
// changed (a steady frame builds no text).
class FrameWatch {
public:
    bool operator()() {
        if (!ready_ && Ready()) {
            ready_ = true;
            pl_web_ready();
        }
        const int32_t level = GameController::Level;
        const GameState state = GameController::State();
        const unsigned panels = PanelBits();
        const int selected = SelectedCarIndex();
        if (!seen_ || level != level_ || state != state_ || panels != panels_ || selected != selected_) {
            seen_ = true;
            level_ = level;
            state_ = state;
            panels_ = panels;
            selected_ = selected;
            const std::string entry = "{\"frame\":" + std::to_string(Time::frameCount()) + ",\"level\":" +
                                      std::to_string(level) + ",\"state\":\"" + ToString(state) +
                                      "\",\"selected\":" + (selected >= 0 ? std::to_string(selected) : "null") +
                                      ",\"panels\":" + PanelsJson(panels) + "}";
            pl_web_history(entry.c_str());
        }
        return true;
    }

private:
    bool ready_ = false, seen_ = false;
    int32_t level_ = 0;
    GameState state_ = GameState::Starting;
    unsigned panels_ = 0;
    int selected_ = -1;
};

// The pause panel over a level in play; anything else (the start menu, a result panel, the
// settings panel) stays as it is. A pause is not a progression event: nothing is reported.
void PauseForPage() {
    CanvasController* cc = World::Get().FindObjectOfType<CanvasController>();
    if (cc && cc->InPlay()) cc->Pause(0);
}

int RunWebGame() {
    InstallWebConsole();
    Log::AddListener([](LogKind kind, const std::string& text) {
        g_log.push_back(kind == LogKind::Log ? text : "[" + std::string(LogKindName(kind)) + "] " + text);
        if (g_log.size() > kLogLines) g_log.pop_front();
    });
    Prefs::Use(std::make_unique<WebPrefsBackend>(BrowserStorage()));
    InstallWebVibrator();
    InstallEngineSystems();
    // The level files (tens of milliseconds to read and check) wait for the second frame:
    // "Main" is built no earlier than the frame after the SDK's ready, 0.2 s in.
    content::RegisterAll(true);
    // On a renderer that runs on the CPU, the first frame meets "Main"'s kinds of draws behind
    // the loading screen (StartupScene.h).
    content::WarmUpDraws(WebSoftwareGl());
    World::Get().LoadScene(content::FirstScene());
    pl_web_install_test_hook();
    pl_web_watch_page();
    PublishingSdk::Api().AddReadyListener([] { pl_web_sdk_ready(); });

    RunOptions run;
    run.afterFrame = FrameWatch();
    return RunWeb(run, [] { content::RegisterLevels(); });
}

}  // namespace
}  // namespace pl::app

int main() { return pl::app::RunWebGame(); }

extern "C" {

// The page hid or turned sideways (web/index.html).
EMSCRIPTEN_KEEPALIVE void parkline_web_pause_for_page() { pl::app::PauseForPage(); }

EMSCRIPTEN_KEEPALIVE const char* parkline_test_state() {
    pl::app::g_state = pl::app::StateJson(pl::app::g_log);
    return pl::app::g_state.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* parkline_test_panels() {
    pl::app::g_panels = pl::app::PanelsJson(pl::app::PanelBits());
    return pl::app::g_panels.c_str();
}

// kind 0: car `a`; kind 1: cell (a, b). Writes the screen point (drawing-buffer pixels from the
// bottom left, where the headless runner taps) to out[0], out[1]; 0 when there is no such point.
EMSCRIPTEN_KEEPALIVE int parkline_test_point(int kind, int a, int b, float* out) {
    const std::optional<pl::Vector2> s = kind == 0 ? pl::app::CarScreenPoint(a) : pl::app::CellScreenPoint(a, b);
    if (!s) return 0;
    out[0] = s->x;
    out[1] = s->y;
    return 1;
}

// The centre of the active UI element `name`; a canvas's world space is screen pixels.
EMSCRIPTEN_KEEPALIVE int parkline_test_ui_point(const char* name, float* out) {
    const pl::SceneObject* o = pl::SceneObject::Find(name ? name : "");
    const pl::RectTransform* rt = o && o->activeInHierarchy() ? o->GetComponent<pl::RectTransform>() : nullptr;
    if (!rt) return 0;
    const pl::Rect r = rt->worldRect();
    out[0] = r.x + r.width * 0.5f;
    out[1] = r.y + r.height * 0.5f;
    return 1;
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
