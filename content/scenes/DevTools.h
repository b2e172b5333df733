// The developer aids of "Main": the settings panel with its button, the error overlay and the
// frame counter, on a canvas of their own above the game's screens. The panel's button and the
// frame counter show only with the developer switch (engine/platform/DevSwitch.h); the error
// overlay is always there.
#pragma once

namespace pl::content {

void BuildDevTools();

}  // namespace pl::content
