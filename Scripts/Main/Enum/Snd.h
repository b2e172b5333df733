// The game's sound effects for A::Sound; each name is the sound's name in the engine's audio
// (content/Sounds.cpp makes them) and in the runner's state dump.
#pragma once

#include <array>
#include <cstdint>

#include "Scripts/Other/Rnd.h"

namespace pl {

enum class Snd : int32_t {
    CarTap = 0,          // a car is selected
    Order = 1,           // a car is sent somewhere
    Refused = 2,         // a tap that gives no order: a space of another number, or no way in
    Bump = 3,            // cars meet, or a car meets an obstacle
    Park = 4,            // a car parks in its own space
    Coin = 5,            // the coin it earned reaches the counter
    LevelCompleted = 6,  // every car parked
    OutOfMoves = 7,      // the moves are used up
    Button = 8,          // a button of the screens
};

constexpr const char* ToString(Snd s) {
    switch (s) {
        case Snd::CarTap: return "CarTap";
        case Snd::Order: return "Order";
        case Snd::Refused: return "Refused";
        case Snd::Bump: return "Bump";
        case Snd::Park: return "Park";
        case Snd::Coin: return "Coin";
        case Snd::LevelCompleted: return "LevelCompleted";
        case Snd::OutOfMoves: return "OutOfMoves";
        case Snd::Button: return "Button";
    }
    return "?";
}

template <>
struct EnumMembers<Snd> {
    static constexpr std::array values{Snd::CarTap, Snd::Order,          Snd::Refused,    Snd::Bump,  Snd::Park,
                                       Snd::Coin,   Snd::LevelCompleted, Snd::OutOfMoves, Snd::Button};
};

}  // namespace pl
