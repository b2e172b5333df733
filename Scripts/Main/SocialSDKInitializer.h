// SocialSDKInitializer: brings up the social-network SDK when it is created and records an app
// activation once the SDK is initialised. While the SDK's own screens cover the game, the game
// stands still (time scale 0).
#pragma once

#include "engine/core/SceneObject.h"

namespace pl {

class SocialSDKInitializer : public Behaviour {
public:
    static constexpr const char* kInitFailed = "Failed to initialise the social SDK";

    // Already initialised: activate app. Otherwise initialise with the two callbacks below.
    void Awake() override;
    // The init-complete callback: activate app, or log the failure.
    void InitCallback();
    // The hide-game callback: time scale 1 while the game is shown, 0 while it is covered.
    void OnHideGame(bool isGameShown);
};

}  // namespace pl
