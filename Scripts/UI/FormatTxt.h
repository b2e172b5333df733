// HUD labels that turn a number into text: FormatTxt (a number in a format) and HudTime
// (seconds as minutes and seconds).
#pragma once

#include <string>

#include "Scripts/Main/MB.h"

namespace pl {

class Text;

// Writes a number into a label through a format in which "(data)" stands for the number.
class FormatTxt : public MB {
public:
    static constexpr const char* kClassName = "FormatTxt";

    Ref<Text> txt;                  // the label written by Data
    std::string format = "(data)";  // every "(data)" becomes the number; without one it is appended

    // The number in its shortest general form ("5", "2.5"), put into the format. Nothing
    // happens while txt is unset.
    void Data(float data);
};

// Writes a duration as two-digit minutes and seconds ("01:15" for 75.9 s; hours are dropped).
class HudTime : public MB {
public:
    static constexpr const char* kClassName = "HudTime";

    Ref<Text> txt;

    void Data(float data);
};

}  // namespace pl
