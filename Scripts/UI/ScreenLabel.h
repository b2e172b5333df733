// World-space HUD texts. The engine's text-mesh labels live in the 3D scene, so a HUD number
// such as the coin total is a label held in front of the camera on a canvas element's screen
// point (the point earned coins fly to), and a tutorial hint is such a label shown only on the
// levels that teach something.
#pragma once

#include <map>
#include <string>

#include "Scripts/Main/MB.h"

namespace pl {

class TextMesh;

// Keeps the text-mesh label on its object over a canvas element, facing the camera, drawn only
// while the element is shown.
class ScreenLabel : public MB {
public:
    static constexpr const char* kClassName = "ScreenLabel";

    Ref<Transform> anchor;        // a canvas element: its position is a screen point
    float depth = 30;             // distance in front of the camera
    float heightFraction = 0.04f; // one em as a fraction of the screen's height
    int maxChars = 0;             // a longer text shrinks to this many characters' width; 0: never

    // After the camera has moved for the frame.
    void LateUpdate() override;
};

// Shows the hint of the stored level (and hides its object on levels without one).
class TutorialHint : public MB {
public:
    static constexpr const char* kClassName = "TutorialHint";

    Ref<TextMesh> label;
    std::map<int, std::string> texts;  // stored level -> hint

    void Start() override;
};

}  // namespace pl
