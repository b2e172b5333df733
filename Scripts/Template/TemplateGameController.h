// TemplateGameController: the game controller of a template game mode's scene. It carries the
// same per-run values and switches as the parking game's (followType, showFollowLive, the
// colours, the state and its event), and A::GC() finds it the same way, but it has none of the
// parking start-up: no level, no HUD, no car orders. Its first frame only starts play, and
// quitting leaves the data store alone.
#pragma once

#include "Scripts/Main/GameController.h"

namespace pl {

class TemplateGameController : public GameController {
public:
    void Start() override { SetState(GameState::Playing); }
    void Update() override {}
    void OnApplicationQuit() override { Time::SetTimeScale(1); }
};

}  // namespace pl
