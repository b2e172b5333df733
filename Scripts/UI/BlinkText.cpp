/*
 * Runs a clock down and up between 0 and duration and writes its fraction of duration as the
 * text's alpha, starting opaque.
 */
#include "Scripts/UI/BlinkText.h"

#include "Scripts/Other/Tools/VectorColorQuaternion/Col.h"
#include "engine/ui/Graphic.h"

namespace pl {

void BlinkText::Start() {
    t = duration;
    text = GetComponent<Text>();
}

void BlinkText::Update() {
    const float dt = DT();
    t += isAlphaDown ? -dt : dt;
    if (t < 0 || t > duration) isAlphaDown = !isAlphaDown;
    if (Text* txt = text.Get()) txt->color = Col::A(txt->color, t / duration);
}

}  // namespace pl
