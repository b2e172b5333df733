// The game's start in the browser (web build only): localStorage for the store, the browser's
// vibrator, the first scene, the page's test hook, then the web loop. Never returns while the
// game runs; returns 1 when the page has no WebGL 2.
#pragma once

namespace pl::app {

#if defined(__EMSCRIPTEN__)
int RunWebGame();
#endif

}  // namespace pl::app
