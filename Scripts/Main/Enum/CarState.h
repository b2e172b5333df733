// Where a car stands and what it is doing.
#pragma once

#include <array>
#include <cstdint>

#include "Scripts/Other/Rnd.h"

namespace pl {

enum class CarState : int32_t {
    InPark = 0,     // standing in a parking space (its own or, after a wrong arrival, another)
    NotInPark = 1,  // on the road
};

enum class CarMovingState : int32_t {
    Idle = 0,    // standing, or on the final approach into a space
    GoOut = 1,   // kept for the framework; no part of the game enters it
    GoIn = 2,    // driving an order into a space, up to the road cell in front of it
    GoPath = 3,  // driving an order onto a road cell; also a queue car driving in
};

constexpr const char* ToString(CarState s) {
    switch (s) {
        case CarState::InPark: return "InPark";
        case CarState::NotInPark: return "NotInPark";
    }
    return "?";
}

constexpr const char* ToString(CarMovingState s) {
    switch (s) {
        case CarMovingState::Idle: return "Idle";
        case CarMovingState::GoOut: return "GoOut";
        case CarMovingState::GoIn: return "GoIn";
        case CarMovingState::GoPath: return "GoPath";
    }
    return "?";
}

template <>
struct EnumMembers<CarState> {
    static constexpr std::array values{CarState::InPark, CarState::NotInPark};
};
template <>
struct EnumMembers<CarMovingState> {
    static constexpr std::array values{CarMovingState::Idle, CarMovingState::GoOut, CarMovingState::GoIn,
                                       CarMovingState::GoPath};
};

}  // namespace pl
