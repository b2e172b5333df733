// The web platform (emscripten): the world's frames on the browser's animation frames, drawn
// with WebGL 2 into the page's <canvas id="canvas">, pointer and keys from the page, the store
// in localStorage (WebPrefsBackend.h) and the vibrator through navigator.vibrate.
//
// The page (web/index.html) owns the presentation: the canvas's CSS size, the loading text, the
// messages. This side sizes the drawing buffer to the canvas's CSS size times the device pixel
// ratio (at most Module.maxPixelRatio, 2 unless the page says) on every frame, and talks to the page through `window.parkline`:
//   frames        frames run so far
//   frameWork     the main thread's milliseconds in each of the last 1200 frames (the world's
//                 frame and the GL calls; the GPU's own work is not in it)
//   firstFrameAt  performance.now() when the first frame was drawn (null before)
//   textEdit      {text, caret, shaking, caretShown} of the text field being edited, or null
//   textFields    the text fields on screen, as client rectangles
//   renderScale   the 3D scene's share of the drawing buffer's resolution now (1 .. 0.5)
//   paused        true while the tab is hidden: no frames run, game time stands still
//   stopped       null, or why the game stopped (an exception out of a frame, no WebGL 2)
//   toClient(x, y)  a screen point (drawing-buffer pixels from the bottom left) as page
//                   client coordinates (CSS pixels from the top left), for tests
// and calls `Module.onFirstFrame()` and `Module.onStop(text)` when the page defines them.
#pragma once


#include "engine/core/Function.h"
#include "engine/platform/Platform.h"

namespace pl {

#if defined(__EMSCRIPTEN__)

// Opens the WebGL 2 context, installs the engine's systems and the page's listeners, and hands
// the frame function to the browser's animation frames. Does not return while the game runs (the
// browser calls the frames); returns 1 at once, with the page told why, when the canvas has no
// WebGL 2 or the renderer won't start. RunOptions: afterFrame is called after every frame
// (false stops the game); width, height and frames are not used (the page decides the size,
// the game runs until the tab goes). `whileLoading` runs once, right after the second frame
// is drawn, so before any scene asked for from the second frame on is built: start-up work
// that the first frames do not need, done while the start-up scene waits for the publishing
// SDK (which is ready 0.2 s in) instead of on the way to the first frame.
int RunWeb(const RunOptions& options, Function<void()> whileLoading = nullptr);

// The page found that WebGL runs on the CPU (SwiftShader, llvmpipe: a browser that has turned
// its GPU off). There the game draws without multisampling and hands each frame's 3D draws to
// the renderer before the UI's.
bool WebSoftwareGl();

// Puts navigator.vibrate behind Vibrator (where the browser has it; elsewhere the calls do
// nothing, as on a phone without a vibrator).
void InstallWebVibrator();

// The phone keyboard for the game's text fields (WebTextInput.cpp): an invisible <input> of
// the page over the field being edited. RunWeb installs it and syncs it after every frame.
void InstallWebTextInput();
void SyncWebTextInput();

// Sends the engine's log to the browser's console by kind (plain and debug lines to
// console.debug, warnings to console.warn, errors, asserts and exceptions to console.error)
// instead of through stderr, which the page would show as warnings all alike.
void InstallWebConsole();

#endif

}  // namespace pl
