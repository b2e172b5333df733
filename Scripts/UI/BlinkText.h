// BlinkText: makes the text on its object blink: from opaque to transparent in `duration`
// seconds and back, a full cycle taking twice that. At each turn the alpha overshoots 0 or 1 by
// at most one frame's step.
#pragma once

#include "Scripts/Main/MB.h"

namespace pl {

class Text;

class BlinkText : public MB {
public:
    float duration = 1;  // seconds from opaque to transparent
    Ref<Text> text;      // the text on the same object (taken at the first frame)
    bool isAlphaDown = true;
    float t = 0;         // the position in the fade, 0..duration

    void Start() override;
    void Update() override;
};

}  // namespace pl
