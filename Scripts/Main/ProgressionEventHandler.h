// ProgressionEventHandler: listens to the game state for as long as it lives and reports level
// started, completed and failed to the publishing SDK. Once per installation it first sends a
// synthetic level 0, started and completed at once; the integer store entry "level_zero"
// (outside the game's own data keys) remembers that it was sent.
//
//   Starting        level 0 once per installation, then level started GameController::Level
//   LevelCompleted  level completed GameController::Level
//   GameOver        level failed GameController::Level (a replay asked for mid-level too)
//   other states    nothing
// Each attempt (one Starting) reports one outcome: the first LevelCompleted or GameOver after
// its start; later writes of either (a result panel's replay, a state put back) send nothing.
// While the SDK has not loaded, every report is dropped after the log line "Quenly not ready".
#pragma once

#include <cstdint>

#include "Scripts/Main/Enum/GameState.h"
#include "engine/core/SceneObject.h"

namespace pl {

class ProgressionEventHandler : public Behaviour {
public:
    static constexpr const char* kClassName = "ProgressionEventHandler";
    static constexpr const char* kLevelZeroKey = "level_zero";

    void Awake() override;
    void OnDestroy() override;
    void OnGameStateChange(GameState state);
    // Sends level 0 (started, then completed) unless "level_zero" says it was sent.
    void NotifyLevelZero();

private:
    uint64_t subscription_ = 0;
    bool attemptOpen_ = false;  // level started sent, no outcome yet
};

}  // namespace pl
