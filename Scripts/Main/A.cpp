/*
 * Forwards the global shortcuts to MB, the physics settings and the controller singletons, so
 * callers need none of those headers. The state kept here is the cached player and its found flag,
 * which change together. Level endings go through the game controller, while a replay sets the
 * state itself and then hands over to the canvas controller. Haptics by kind and sounds check the
 * matching option at each call, so a changed option applies from the next one.
 */
#include "Scripts/Main/A.h"

#include "Scripts/Main/AdManager.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Template/BotSpawner.h"
#include "Scripts/Template/Character.h"
#include "Scripts/Template/EnvSpawner.h"
#include "Scripts/Tools/GameSettings.h"
#include "Scripts/UI/CameraController.h"
#include "Scripts/UI/CanvasController.h"
#include "engine/core/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Vibrator.h"

namespace pl::A {

bool IsStarting() { return MB::IsStarting(); }
bool IsPlaying() { return MB::IsPlaying(); }
bool IsPause() { return MB::IsPause(); }
bool IsLevelCompleted() { return MB::IsLevelCompleted(); }
bool IsGameOver() { return MB::IsGameOver(); }
bool IsSettings() { return MB::IsSettings(); }
bool IsShifting() { return MB::IsShifting(); }
bool IsClick() { return MB::IsClick(); }
bool IsDown() { return MB::IsDown(); }
bool IsUp() { return MB::IsUp(); }
Vector3 MP() { return MB::MP(); }
float DT() { return MB::DT(); }

Vector3 G() { return Physics::gravity; }
void SetG(const Vector3& g) { Physics::gravity = g; }

GameController* GC() { return GameController::Instance(); }
CanvasController* CC() { return CanvasController::Instance(); }
CameraController* CM() { return CameraController::Instance(); }
GameSettings* GS() { return GameSettings::Instance(); }
LevelSpawner* LS() { return LevelSpawner::Instance(); }
BotSpawner* BS() { return BotSpawner::Instance(); }
EnvSpawner* ES() { return EnvSpawner::Instance(); }
AdManager* AD() { return AdManager::Instance(); }

namespace {
Ref<pl::Player> _Player;
bool playerFound = false;
}  // namespace

pl::Player* Player() {
    if (!playerFound) {
        _Player = World::Get().FindObjectOfType<pl::Player>();
        // A failed search leaves the flag false, so the next call searches the scene again. After
        // a success no further search runs, even once the reference reads null, until ForgetPlayer
        // clears both.
        playerFound = bool(_Player);
    }
    return _Player.Get();
}

void detail::ForgetPlayer() {
    _Player.Reset();
    playerFound = false;
}

Camera* Cam() { return Camera::main(); }
pl::FollowType FollowType() { return GC()->followType; }
// Handed out by reference: adding or removing entries changes the bot spawner's own list.
std::vector<Ref<Character>>& Characters() { return BS()->characters; }

void GameOver(bool isComplete) { GC()->GameOver(isComplete); }
void GameOver(bool isComplete, const LeaderBoardDatas& datas) { GC()->GameOver(isComplete, datas); }
void LevelCompleted() { GC()->LevelCompleted(); }
void LevelCompleted(const LeaderBoardDatas& datas) { GC()->LevelCompleted(datas); }

void Replay(float time) {
    // The state is set directly, not through GC()->GameOver, so no result or leaderboard data is
    // passed on.
    GameController::SetState(GameState::GameOver);
    CC()->Replay(time);
}

void Vibrate(int64_t ms) { Vibrator::Vibrate(ms); }

void Vibrate(Vib v) {
    if (!GameController::IsVibration) return;
    // The three impact kinds differ only in length: 10, 15 and 20 ms.
    switch (v) {
        case Vib::Success: Vibrator::Pattern({20, 20}, -1); break;
        case Vib::Warning: Vibrator::Pattern({10, 10}, -1); break;
        case Vib::Error: Vibrator::Pattern({20, 20, 20}, -1); break;
        case Vib::Light: Vibrator::Vibrate(10); break;
        case Vib::Medium: Vibrator::Vibrate(15); break;
        case Vib::Heavy: Vibrator::Vibrate(20); break;
    }
}

void Sound(Snd s) {
    if (GameController::IsSound) Audio::Play(ToString(s));
}

}  // namespace pl::A
