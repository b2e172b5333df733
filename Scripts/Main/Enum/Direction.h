// The direction in which a path leaves a board cell.
#pragma once

#include <array>
#include <cstdint>

#include "Scripts/Other/Rnd.h"

namespace pl {

enum class Direction : int32_t {
    left = 0,   // towards column x - 1
    right = 1,  // towards column x + 1
    up = 2,     // towards row z + 1
    down = 3,   // towards row z - 1
};

constexpr const char* ToString(Direction d) {
    switch (d) {
        case Direction::left: return "left";
        case Direction::right: return "right";
        case Direction::up: return "up";
        case Direction::down: return "down";
    }
    return "?";
}

template <>
struct EnumMembers<Direction> {
    static constexpr std::array values{Direction::left, Direction::right, Direction::up, Direction::down};
};

}  // namespace pl
