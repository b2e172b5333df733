// The state of one stage marker on the level bar.
#pragma once

#include <array>
#include <cstdint>

#include "Scripts/Other/Rnd.h"

namespace pl {

enum class StageState : int32_t { None = 0, Selected = 1, Done = 2 };

constexpr const char* ToString(StageState s) {
    switch (s) {
        case StageState::None: return "None";
        case StageState::Selected: return "Selected";
        case StageState::Done: return "Done";
    }
    return "?";
}

template <>
struct EnumMembers<StageState> {
    static constexpr std::array values{StageState::None, StageState::Selected, StageState::Done};
};

}  // namespace pl
