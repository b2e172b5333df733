// The game's state machine (GameController::State); every write raises OnGameStateChange.
#pragma once

#include <array>
#include <cstdint>

#include "Scripts/Other/Rnd.h"

namespace pl {

enum class GameState : int32_t {
    Starting = 0,        // before play; lasts only inside the controller's start-up
    Playing = 1,         // a level is being played; pointer handling runs every frame
    Pause = 2,           // the pause panel is open; time scale 0
    LevelCompleted = 3,  // every car parked; the level-completed panel follows
    GameOver = 4,        // out of moves, or a replay was asked for
    Settings = 5,        // the settings panel is open; time scale 0
    Shifting = 6,        // kept for the framework; the parking game never enters it
};

constexpr const char* ToString(GameState s) {
    switch (s) {
        case GameState::Starting: return "Starting";
        case GameState::Playing: return "Playing";
        case GameState::Pause: return "Pause";
        case GameState::LevelCompleted: return "LevelCompleted";
        case GameState::GameOver: return "GameOver";
        case GameState::Settings: return "Settings";
        case GameState::Shifting: return "Shifting";
    }
    return "?";
}

template <>
struct EnumMembers<GameState> {
    static constexpr std::array values{GameState::Starting, GameState::Playing,  GameState::Pause,
                                       GameState::LevelCompleted, GameState::GameOver, GameState::Settings,
                                       GameState::Shifting};
};

}  // namespace pl
