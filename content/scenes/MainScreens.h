// The screens of "Main" as scene data: the HUD, the start menu, the pause panel, the result
// panels and the tutorial hand, laid out on the canvas controller's canvas for a portrait phone
// (1080 × 1920 reference pixels), plus the two world-space HUD labels (coins, tutorial hint).
#pragma once

namespace pl {
class CanvasController;
}

namespace pl::content {

// Builds every screen under the canvas controller's object (which carries the Canvas) and wires
// the controller's references. Call inside the scene's build, after the camera exists.
void BuildMainScreens(CanvasController& cc);

}  // namespace pl::content
