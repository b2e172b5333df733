// The web floor: the least a page of the game can cost to download and to show its first frame.
// A WebGL 2 context on the page's canvas with the game's context attributes and link options
// (bench/floor/Floor.cmake takes them from the game's target), whose animation frames only
// clear the canvas. bench/floor/web_floor.js measures its compressed bytes and its navigation
// to first frame (window.parkline.firstFrameAt, as the game's page reports it) in the same
// headless Chromium as web/test/figures.js, and tools/bench.sh puts them beside the game's.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <cmath>

namespace {

long g_frames = 0;

EM_JS(void, floor_first_frame, (), {
    (window.parkline = window.parkline || {}).firstFrameAt = performance.now();
});

EM_BOOL Frame(double, void*) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = cssW * ratio > 1 ? int(std::lround(cssW * ratio)) : 1;
    const int h = cssH * ratio > 1 ? int(std::lround(cssH * ratio)) : 1;
    emscripten_set_canvas_element_size("#canvas", w, h);
    glViewport(0, 0, w, h);
    glClearColor(0.11f, 0.15f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (++g_frames == 1) floor_first_frame();
    return EM_TRUE;
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes attr;
    emscripten_webgl_init_context_attributes(&attr);
    attr.majorVersion = 2;
    attr.minorVersion = 0;
    attr.alpha = false;
    attr.depth = true;
    attr.stencil = false;
    attr.antialias = true;
    attr.premultipliedAlpha = true;
    attr.preserveDrawingBuffer = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attr);
    if (context <= 0) return 1;
    emscripten_webgl_make_context_current(context);
    // The browser's animation frames, as the game's page runs on them (WebLoop.cpp).
    emscripten_request_animation_frame_loop(Frame, nullptr);
    emscripten_exit_with_live_runtime();
    return 0;
}
