// What a UIButton does when pressed.
#pragma once

#include <array>
#include <cstdint>

#include "Scripts/Other/Rnd.h"

namespace pl {

// Ties the eight actions a button can have to fixed numbers, to their names as text and to a list
// that code can walk.
enum class UIButtonType : int32_t {
    Pause = 0, Settings = 1, Replay = 2, Resume = 3, Play = 4, Save = 5, Done = 6, Clear = 7,
};

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new action without a text.
constexpr const char* ToString(UIButtonType t) {
    switch (t) {
        case UIButtonType::Pause: return "Pause";
        case UIButtonType::Settings: return "Settings";
        case UIButtonType::Replay: return "Replay";
        case UIButtonType::Resume: return "Resume";
        case UIButtonType::Play: return "Play";
        case UIButtonType::Save: return "Save";
        case UIButtonType::Done: return "Done";
        case UIButtonType::Clear: return "Clear";
    }
    // Reached only by a number that names no action.
    return "?";
}

template <>
struct EnumMembers<UIButtonType> {
    static constexpr std::array values{UIButtonType::Pause,  UIButtonType::Settings, UIButtonType::Replay,
                                       UIButtonType::Resume, UIButtonType::Play,     UIButtonType::Save,
                                       UIButtonType::Done,   UIButtonType::Clear};
};

}  // namespace pl
