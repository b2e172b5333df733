// How characters' name labels and HUD pointers follow them (GameController::followType).
// The parking game leaves it at None: no labels, no pointers.
#pragma once

#include <array>
#include <cstdint>

#include "Scripts/Other/Rnd.h"

namespace pl {

enum class FollowType : int32_t {
    None = 0,              // nothing is drawn
    Follow = 1,            // a floating name label follows each character
    FollowPointer = 2,     // the label, and an arrow at the screen border while off screen
    FollowPointerOff = 3,  // the label and the border icon, without the rotated name
    Hud = 4,               // HUD marks over characters
    HudPointer = 5,        // HUD marks and border arrows
    HudPointerOff = 6,     // HUD marks and border icons, without the rotated name
};

constexpr const char* ToString(FollowType f) {
    switch (f) {
        case FollowType::None: return "None";
        case FollowType::Follow: return "Follow";
        case FollowType::FollowPointer: return "FollowPointer";
        case FollowType::FollowPointerOff: return "FollowPointerOff";
        case FollowType::Hud: return "Hud";
        case FollowType::HudPointer: return "HudPointer";
        case FollowType::HudPointerOff: return "HudPointerOff";
    }
    return "?";
}

template <>
struct EnumMembers<FollowType> {
    static constexpr std::array values{FollowType::None,       FollowType::Follow,   FollowType::FollowPointer,
                                       FollowType::FollowPointerOff, FollowType::Hud, FollowType::HudPointer,
                                       FollowType::HudPointerOff};
};

}  // namespace pl
