// RunWeb: the world's frames on the browser's animation frames, one frame function per frame
// as in the desktop loop (DesktopLoop.cpp), which this mirrors.
//
// [SECTION] page glue    EM_JS functions: listeners, window.parkline, messages
// [SECTION] the run      context, sizing, the frame, pause while hidden
// [SECTION] page calls   what the listeners call back (pointer, keys, visibility, context loss)
//
// A frame: the drawing buffer follows the canvas's CSS size times the device pixel ratio, at
// most 2 (Module.maxPixelRatio sets another cap: a phone's third pixel per CSS pixel costs
// more than twice the fill for what the eye barely sees) ->
// World::RunFrame with the real frame time (the render hook draws the 3D scene during it) ->
// the UI list over it; the browser shows the buffer when the callback returns. Frames come at
// the display's rate, thinned to Time::targetFrameRate on faster displays. While the tab is
// hidden the loop is paused and the first frame after it counts 1/60 s, so game time stands
// still meanwhile. While frames run long the 3D scene is drawn at a lower resolution and
// stretched (AdaptiveScale, GlRenderer::SetSceneScale); the UI keeps every pixel.
#if defined(__EMSCRIPTEN__)

#include "engine/platform/web/WebPlatform.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/audio/Audio.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/AdaptiveScale.h"
#include "engine/render/Gl.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/DrawList.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] page glue

// window.parkline and the page's listeners. Pointer events cover mouse, pen and touch alike;
// only the primary pointer plays (a second finger is ignored, as the game is one-finger).
// The page's CSS (touch-action: none) keeps the browser from scrolling or zooming on touch.
EM_JS(void, pl_web_install, (), {
    var canvas = document.getElementById("canvas");
    var p = window.parkline = window.parkline || {};
    p.frames = 0;
    p.firstFrameAt = null;
    p.paused = false;
    p.stopped = null;
    p.frameWork = [];
    p.renderScale = 1;
    p.toClient = function(x, y) {
        var r = canvas.getBoundingClientRect();
        return {x: r.left + x * r.width / canvas.width, y: r.top + (canvas.height - y) * r.height / canvas.height};
    };
    function send(kind, e) {
        var r = canvas.getBoundingClientRect();
        if (!(r.width > 0 && r.height > 0)) return;
        var x = (e.clientX - r.left) * canvas.width / r.width;
        var y = canvas.height - (e.clientY - r.top) * canvas.height / r.height;
        _parkline_web_pointer(kind, x, y);
    }
    canvas.addEventListener("pointerdown", function(e) {
        if (!e.isPrimary || e.button !== 0) return;
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
        send(0, e);
        e.preventDefault();
    });
    canvas.addEventListener("pointermove", function(e) { if (e.isPrimary) send(1, e); });
    canvas.addEventListener("pointerup", function(e) { if (e.isPrimary) send(2, e); });
    canvas.addEventListener("pointercancel", function(e) { if (e.isPrimary) send(2, e); });
    canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
    canvas.addEventListener("webglcontextlost", function(e) {
        e.preventDefault();
        _parkline_web_context_lost();
    });
    window.addEventListener("keydown", function(e) {
        if (e.ctrlKey || e.metaKey || e.altKey) return;  // the browser's own shortcuts
        // The page's text box (WebTextInput.cpp) edits its own text; the keys that end an
        // edit or move on still go to the game.
        var box = document.activeElement && document.activeElement.id === "text-input";
        if (box && e.key !== "Enter" && e.key !== "Escape" && e.key !== "Tab") return;
        var printable = e.key.length === 1 || (e.key.length === 2 && e.key.codePointAt(0) > 0xFFFF);
        var n = lengthBytesUTF8(e.key) + 1;
        var s = _malloc(n);
        stringToUTF8(e.key, s, n);
        var used = _parkline_web_key(s, printable ? 1 : 0);
        _free(s);
        if (used) e.preventDefault();
    });
    document.addEventListener("visibilitychange", function() {
        _parkline_web_visibility(document.hidden ? 1 : 0);
    });
});

EM_JS(void, pl_web_frame_done, (int frames, double workMs), {
    var p = window.parkline;
    p.frames = frames;
    p.frameWork.push(workMs);
    if (p.frameWork.length > 1200) p.frameWork.shift();
    if (frames === 1) {
        p.firstFrameAt = performance.now();
        if (Module.onFirstFrame) Module.onFirstFrame();
    }
});

EM_JS(void, pl_web_console, (int level, const char* text), {
    var line = UTF8ToString(text);
    if (level === 2) console.error(line);
    else if (level === 1) console.warn(line);
    else console.debug(line);
});

EM_JS(void, pl_web_set_paused, (int paused), { window.parkline.paused = !!paused; });

EM_JS(double, pl_web_max_ratio, (), {
    var m = Number(Module.maxPixelRatio);
    return m > 0 ? m : 2;
});

// The page found that WebGL runs on the CPU (web/index.html).
EM_JS(int, pl_web_software_gl, (), { return Module.softwareGl ? 1 : 0; });

EM_JS(void, pl_web_render_scale, (double scale), { window.parkline.renderScale = scale; });

EM_JS(void, pl_web_stop, (const char* why), {
    var text = UTF8ToString(why);
    (window.parkline = window.parkline || {}).stopped = text;
    if (Module.onStop) Module.onStop(text);
});

namespace pl {

// ---------------------------------------------------------------------------------------------
// [SECTION] the run

namespace {

struct WebRun {
    RunOptions options;
    Function<void()> whileLoading;
    GlRenderer renderer;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    int fbW = 1, fbH = 1;
    double last = 0;       // emscripten_get_now() of the last frame
    bool resume = true;    // the next frame counts 1/60 s (the first, and after a pause)
    bool paused = false;
    bool stopped = false;
    bool looping = false;  // an animation frame is asked for
    long frame = 0;
    double maxRatio = 2;
    bool software = false;  // WebGL runs on the CPU (the page tells)
    AdaptiveScale scale;

    // The drawing buffer in device pixels: the canvas's CSS size times the pixel ratio.
    void FollowCanvas() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size("#canvas", &cssW, &cssH);
        const double ratio = std::min(emscripten_get_device_pixel_ratio(), maxRatio);
        const int w = std::max(1, int(std::lround(cssW * ratio)));
        const int h = std::max(1, int(std::lround(cssH * ratio)));
        if (w != fbW || h != fbH) {
            emscripten_set_canvas_element_size("#canvas", w, h);
            fbW = w;
            fbH = h;
        }
        Screen::SetSize(fbW, fbH);
        Screen::SetDpi(float(96.0 * ratio));  // a CSS pixel is 1/96 inch by definition
    }

    void Frame() {
        if (stopped) return;
        const double now = emscripten_get_now();
        // A 120 Hz display would run twice the frames the game asks for; the tolerance keeps a
        // 60 Hz display's slightly early callbacks.
        const int fps = Time::targetFrameRate();
        if (!resume && fps > 0 && now - last < 1000.0 / fps - 3.0) return;
        const float dt = resume ? 1.0f / 60.0f : float((now - last) / 1000.0);
        if (resume) {
            scale.Restart();
        } else {
            const float s = scale.Frame(now - last, 1000.0 / (fps > 0 ? fps : 60));
            if (s != renderer.sceneScale()) {
                renderer.SetSceneScale(s);
                Screen::SetRenderScale(renderer.sceneScale());
                pl_web_render_scale(renderer.sceneScale());
            }
        }
        resume = false;
        last = now;

        FollowCanvas();
        World& w = World::Get();
        try {
            w.RunFrame(dt);
            SyncWebTextInput();
            renderer.RenderUi(UiDrawList::Frame(), fbW, fbH);
            if (frame == 1 && whileLoading) {
                // The GPU starts on this frame's drawing while the CPU does the work.
                Submit();
                whileLoading();
                whileLoading = nullptr;
            }
        } catch (const std::exception& e) {
            Stop(std::string("an exception left the frame: ") + e.what());
            return;
        } catch (...) {
            Stop("an unknown exception left the frame");
            return;
        }
        pl_web_frame_done(int(++frame), emscripten_get_now() - now);
        if (w.quitRequested() || (options.afterFrame && !options.afterFrame())) {
            stopped = true;
            w.Quit();
        }
    }

    // The browser's animation frames, each a Frame until the game stops or pauses. The
    // browser calls a hidden tab's frames late or never, so an animation frame asked for
    // before a pause may still come after it, and then it runs the first frame back.
    static EM_BOOL Tick(double, void* run) {
        WebRun& r = *static_cast<WebRun*>(run);
        if (!r.stopped && !r.paused) r.Frame();
        r.looping = !r.stopped && !r.paused;
        return r.looping;
    }
    void Loop() {
        if (looping) return;
        looping = true;
        emscripten_request_animation_frame_loop(Tick, this);
    }

    // Hands the frame's drawing so far to the GPU. glFlush alone does not on Chromium's
    // Vulkan-backed WebGL (ANGLE keeps the render pass open until the compositor reads the
    // picture back); a fence ends the render pass, so the flush submits. Only on a renderer that
    // runs on the CPU, where its threads then draw while the main thread goes on: on a phone's
    // tiled GPU a render pass split in two would cost a store and a load of the whole buffer.
    void Submit() {
        if (!software) {
            glFlush();
            return;
        }
        if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) {
            glFlush();
            glDeleteSync(fence);
        } else {
            glFlush();
        }
    }

    void Stop(const std::string& why) {
        stopped = true;
        Log::Exception("Web: the game stopped: " + why);
        pl_web_stop(why.c_str());
    }

    void SetPaused(bool hidden) {
        if (stopped || hidden == paused) return;
        paused = hidden;
        if (!hidden) {
            resume = true;
            Loop();
        }
        pl_web_set_paused(hidden ? 1 : 0);
    }
};

WebRun* g_run = nullptr;  // the one run; lives as long as the page

}  // namespace

bool WebSoftwareGl() { return pl_web_software_gl() != 0; }

void InstallWebConsole() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Log::SetEcho(false);
    Log::AddListener([](LogKind kind, const std::string& text) {
        const bool plain = kind == LogKind::Log || kind == LogKind::Debug;
        const int level = kind == LogKind::Warning ? 1 : plain ? 0 : 2;
        pl_web_console(level, text.c_str());
    });
}

int RunWeb(const RunOptions& o, Function<void()> whileLoading) {
    if (g_run) return 1;
    g_run = new WebRun();
    WebRun& run = *g_run;
    run.options = o;
    run.whileLoading = std::move(whileLoading);
    run.maxRatio = pl_web_max_ratio();
    pl_web_install();
    InstallWebTextInput();

    EmscriptenWebGLContextAttributes attr;
    emscripten_webgl_init_context_attributes(&attr);
    attr.majorVersion = 2;
    attr.minorVersion = 0;
    attr.alpha = false;  // an opaque canvas: nothing of the page shows through
    attr.depth = true;
    attr.stencil = false;
    // Multisampling on a GPU; on a renderer that runs on the CPU it would cost every frame (and
    // the compositor's read-back of it) several times the fill, as on the desktop.
    run.software = WebSoftwareGl();
    attr.antialias = !run.software;
    attr.premultipliedAlpha = true;
    attr.preserveDrawingBuffer = false;
    attr.failIfMajorPerformanceCaveat = false;
    run.context = emscripten_webgl_create_context("#canvas", &attr);
    if (run.context <= 0) {
        run.stopped = true;
        pl_web_stop("This browser has no WebGL 2 for the game's canvas.");
        return 1;
    }
    emscripten_webgl_make_context_current(run.context);
    std::string error;
    if (!run.renderer.Init(&error)) {
        run.stopped = true;
        pl_web_stop(("The renderer could not start: " + error).c_str());
        return 1;
    }
    run.FollowCanvas();
    InstallEngineSystems();
    World::Get().render = [] {
        g_run->renderer.RenderScene(Camera::main(), g_run->fbW, g_run->fbH);
        g_run->Submit();  // the 3D draws go ahead while the UI's list is made
    };
    Audio::Open();  // its context resumes on the player's first tap

    // Not returning keeps main() out of its clean-up while the game runs.
    run.Loop();
    emscripten_exit_with_live_runtime();
    return 0;
}

}  // namespace pl

// ---------------------------------------------------------------------------------------------
// [SECTION] page calls

extern "C" {

// kind 0 down, 1 move, 2 up or cancelled; drawing-buffer pixels from the bottom left.
EMSCRIPTEN_KEEPALIVE void parkline_web_pointer(int kind, float x, float y) {
    const pl::Vector2 p{x, y};
    if (kind == 0) pl::Input::SetPointer(true, p);
    else if (kind == 2) pl::Input::SetPointer(false, p);
    else pl::Input::MovePointer(p);
}

// A DOM KeyboardEvent.key; returns 1 when the game took the key (the page then keeps the
// browser's default action from happening).
EMSCRIPTEN_KEEPALIVE int parkline_web_key(const char* key, int printable) {
    using pl::Key;
    const std::string k = key ? key : "";
    struct Name {
        const char* dom;
        Key key;
    };
    static const Name kNames[] = {
        {"Escape", Key::Escape}, {"Enter", Key::Enter},   {"Backspace", Key::Backspace}, {"Delete", Key::Delete},
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"Home", Key::Home},         {"End", Key::End},
        {"Tab", Key::Tab},       {" ", Key::Space},       {"F1", Key::F1},
    };
    bool used = false;
    for (const Name& n : kNames)
        if (k == n.dom) {
            pl::Input::PressKey(n.key);
            used = true;
        }
    if (printable) {
        pl::Input::TypeText(k);
        used = true;
    }
    return used ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void parkline_web_visibility(int hidden) {
    if (pl::g_run) pl::g_run->SetPaused(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void parkline_web_context_lost() {
    if (!pl::g_run || pl::g_run->stopped) return;
    // Every mesh and texture lived in the lost context; progress is already in localStorage.
    pl::g_run->stopped = true;
    pl::Log::Warning("Web: the WebGL context was lost");
    pl_web_stop("The graphics were reset by the browser. Reload the page to go on: your progress is saved.");
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
