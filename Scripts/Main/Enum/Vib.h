// Kinds of haptic feedback for A::Vibrate.
#pragma once

#include <array>
#include <cstdint>

#include "Scripts/Other/Rnd.h"

namespace pl {

// Six kinds of feedback, each with a fixed number, a text and a place in the list of values.
enum class Vib : int32_t { Success = 0, Warning = 1, Error = 2, Light = 3, Medium = 4, Heavy = 5 };

constexpr const char* ToString(Vib v) {
    switch (v) {
        case Vib::Success: return "Success";
        case Vib::Warning: return "Warning";
        case Vib::Error: return "Error";
        case Vib::Light: return "Light";
        case Vib::Medium: return "Medium";
        case Vib::Heavy: return "Heavy";
    }
    // A value outside 0 to 5, such as a cast 6, matches no case and ends here.
    return "?";
}

template <>
struct EnumMembers<Vib> {
    static constexpr std::array values{Vib::Success, Vib::Warning, Vib::Error, Vib::Light, Vib::Medium, Vib::Heavy};
};

}  // namespace pl
