// The "Startup" scene: the first scene of every run. It brings up the publishing SDK and shows
// a pulsing loading text until the SDK is ready, then loads "Main".
#pragma once

namespace pl::content {

void RegisterStartupScene();

}  // namespace pl::content
