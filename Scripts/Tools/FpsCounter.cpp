#include "Scripts/Tools/FpsCounter.h"

#include <cmath>
#include <stdexcept>

#include "engine/input/Input.h"

namespace pl {

void FpsCounter::Update() {
    dt += DT();
    n += 1;
    if (dt >= kSecond) {
        // An unset label is a set-up fault of the scene: the engine logs it at every due display.
        FormatTxt* label = fps.Get();
        if (!label) throw std::logic_error("FpsCounter '" + gameObject()->name + "': fps is not set");
        label->Data(float(n));
        if (FormatTxt* r = renderScale.Get()) r->Data(std::round(Screen::renderScale() * 100));
        n = 0;
        dt = 0;
    }
}

}  // namespace pl
