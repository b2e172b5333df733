/*
 * Turns a number into label text through the helpers in A and does nothing without a label.
 */
#include "Scripts/UI/FormatTxt.h"

#include "Scripts/Other/AHelpers.h"
#include "engine/ui/Graphic.h"

namespace pl {

void FormatTxt::Data(float data) {
    if (Text* t = txt.Get()) t->text = A::Format(format, std::string("(data)"), data);
}

void HudTime::Data(float data) {
    if (Text* t = txt.Get()) t->text = A::TimeStr(data);
}

}  // namespace pl
