// HWPUtility: the screen helpers of the HUD pointers. Screen sizes are the camera's pixel size,
// which in this engine is the screen's (Screen::width, Screen::height).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace pl {

class Camera;

class HWPUtility {
public:
    // The camera the marks are projected with: the main camera (the only one the renderer
    // draws with); null when there is none.
    static Camera* mCamera();
    // The target's screen point divided by the screen size (x, y from 0 to 1) with the target's
    // world z as the third value; (0.5, 0.5, 0.5) without a camera.
    static Vector3 ScreenPosition(const Transform* t);
    // Inside the screen (0.001 .. 0.999 on both axes) and in front of the camera.
    static bool isOnScreen(const Vector3& pos, const Transform* t);
    // Where the ray from the screen centre through the GUI point (h, v) meets the screen border,
    // inset by size / 2. The centre itself (no direction at all) gives the bottom centre.
    static Vector2 GetPivot(float h, float v, float size);
    // The GUI scale factor from the manager's reference resolution and match (1 without a manager).
    static float RetineAspect();
    // 2 ^ (log2(W / refW) + (log2(H / refH) - log2(W / refW)) * clamp01(match)).
    static float RetineAspect(Vector2 screen, Vector2 reference, float match);
};

}  // namespace pl
