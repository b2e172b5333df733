// Initializer: the start-up scene's one job. It registers for the publishing SDK's readiness,
// starts the SDK, and loads "Main" once the SDK reports ready. There is no time-out: an SDK
// that never gets ready keeps the game on the loading screen.
#pragma once

#include "engine/core/SceneObject.h"

namespace pl {

class Initializer : public Behaviour {
public:
    static constexpr const char* kMainScene = "Main";

    bool mainSceneLoaded = false;  // "Main" was asked for: later readiness callbacks do nothing

    // Listener first, then the SDK's start, so a readiness however early is heard.
    void Awake() override;
    void OnDestroy() override;

    // The readiness callback: logs the line, then LoadMainScene.
    void OnVelmoraQuenlyReady();
    // Loads "Main" the first time only, and disables this behaviour.
    void LoadMainScene();

private:
    int listener_ = 0;
};

}  // namespace pl
