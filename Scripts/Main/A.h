// A: the game's global access point. The controllers (each found in the scene or created on
// first use, see Singleton.h), the player, the camera, gravity, the pointer and state
// shortcuts of MB, the wrappers that end or restart a level, haptic feedback, sound and the cached
// waits of routines. Other files add the general helpers and the bots' name pool to the same
// namespace.
#pragma once

#include <cstdint>
#include <vector>

#include "Scripts/Main/Enum/FollowType.h"
#include "Scripts/Main/Enum/Snd.h"
#include "Scripts/Main/Enum/Vib.h"
#include "Scripts/UI/LeaderBoardData.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace pl {

class AdManager;
class BotSpawner;
class Camera;
class CameraController;
class CanvasController;
class Character;
class EnvSpawner;
class GameController;
class GameSettings;
class LevelSpawner;
class Player;

namespace A {

// Cached waits, shared by every routine that awaits them (co_await A::Wfs01;). The names are
// the framework's: Wfs05 is 0.25 s and Wfs025 is 0.5 s.
inline const Wait Wfs01{0.1f};
inline const Wait Wfs02{0.2f};
inline const Wait Wfs05{0.25f};
inline const Wait Wfs025{0.5f};
inline const Wait Wfs1{1.0f};

// As in MB.
bool IsStarting();
bool IsPlaying();
bool IsPause();
bool IsLevelCompleted();
bool IsGameOver();
bool IsSettings();
bool IsShifting();
bool IsClick();
bool IsDown();
bool IsUp();
Vector3 MP();
float DT();

// The physics gravity vector.
Vector3 G();
void SetG(const Vector3& g);

GameController* GC();
CanvasController* CC();
CameraController* CM();
GameSettings* GS();
LevelSpawner* LS();
BotSpawner* BS();
EnvSpawner* ES();
AdManager* AD();
// The first Player of the scene, found on first use and kept from then on (a destroyed one
// then reads as nullptr).
pl::Player* Player();
// The main camera, or nullptr.
Camera* Cam();
pl::FollowType FollowType();
// The characters of the bot spawner.
std::vector<Ref<Character>>& Characters();

void GameOver(bool isComplete);
void GameOver(bool isComplete, const LeaderBoardDatas& datas);
void LevelCompleted();
void LevelCompleted(const LeaderBoardDatas& datas);
// State GameOver (raising the state event), then the canvas controller restarts the scene
// after `time` seconds.
void Replay(float time);

// Vibrates for `ms` milliseconds, whatever the vibration option says.
void Vibrate(int64_t ms);
// Haptic feedback of kind v, only while the vibration option (GameController::IsVibration)
// is on: Success, Warning and Error play a pattern once, Light, Medium and Heavy vibrate.
void Vibrate(Vib v);
// The sound effect s, only while the sound option (GameController::IsSound) is on.
void Sound(Snd s);

namespace detail {
// Forgets the cached player, as a new run of the program starts without one (tests).
void ForgetPlayer();
}  // namespace detail

}  // namespace A
}  // namespace pl
