/*
 * Forwards state, pointer and time queries to the game controller and the engine, and converts
 * per-frame tuning values to the current frame's duration.
 */
#include "Scripts/Main/MB.h"

#include <cmath>

#include "Scripts/Main/GameController.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace pl {

bool MB::IsStarting() { return GameController::State() == GameState::Starting; }
bool MB::IsPlaying() { return GameController::State() == GameState::Playing; }
bool MB::IsPause() { return GameController::State() == GameState::Pause; }
bool MB::IsLevelCompleted() { return GameController::State() == GameState::LevelCompleted; }
bool MB::IsGameOver() { return GameController::State() == GameState::GameOver; }
bool MB::IsSettings() { return GameController::State() == GameState::Settings; }
bool MB::IsShifting() { return GameController::State() == GameState::Shifting; }

bool MB::IsClick() { return Input::GetMouseButton(0); }
bool MB::IsDown() { return Input::GetMouseButtonDown(0); }
bool MB::IsUp() { return Input::GetMouseButtonUp(0); }
Vector3 MB::MP() { return Input::mousePosition(); }
float MB::DT() { return Time::deltaTime(); }
// At 30 frames a second DT() * 60 is 2, so a step of 0.1 becomes 0.2.
float MB::PerFrame(float step) { return step * (DT() * 60); }
// Blends compound, so the part left over is raised to a power: a share of 0.5 at 30 frames a
// second gives 1 - 0.25 = 0.75.
float MB::PerFrameShare(float share) { return 1 - std::pow(1 - share, DT() * 60); }

Rigidbody* MB::rb() {
    if (!_rb) _rb = GetComponent<Rigidbody>();
    return _rb.Get();
}

}  // namespace pl
