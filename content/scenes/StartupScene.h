// The "Startup" scene: the first scene of every run. It brings up the publishing SDK and shows
// a pulsing loading text until the SDK is ready, then loads "Main".
#pragma once

namespace pl::content {

void RegisterStartupScene();

// The first frame also draws "Main"'s kinds of pieces behind the loading screen's backdrop, so
// that a renderer running on the CPU meets them there rather than in "Main"'s first frame. Off
// unless asked (the web build asks on such a renderer).
void WarmUpDraws(bool on);

}  // namespace pl::content
