// FpsCounter: the frame counter for running on a device. It counts frames and, each time a
// second of scaled game time has gone by (0.999 s, so that sixty frames of 1/60 s, which add
// up to a hair under 1 in floats, still make a second), writes the count into its label.
// While the game is paused no time goes by: frames are counted, none displayed, and the
// first display after the pause includes them all. With each count it shows the render scale
// (Screen::renderScale, which the web lowers while frames run long) when it has a label for it.
#pragma once

#include "Scripts/Main/MB.h"
#include "Scripts/UI/FormatTxt.h"

namespace pl {

class FpsCounter : public MB {
public:
    static constexpr float kSecond = 0.999f;

    Ref<FormatTxt> fps;  // scene: the label; unset, each due display fails (std::logic_error)
    Ref<FormatTxt> renderScale;  // scene, may be unset: the 3D scene's render scale in percent
    int n = 0;           // frames since the last display
    float dt = 0;        // scaled seconds since the last display

    void Update() override;
};

}  // namespace pl
