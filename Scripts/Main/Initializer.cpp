/*
 * Carries the game from start-up to the main scene: Awake subscribes and starts the SDK, its ready
 * callback triggers the load, and OnDestroy unsubscribes.
 */
#include "Scripts/Main/Initializer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PublishingSdk.h"

namespace pl {

void Initializer::Awake() {
    PublishingSdk& sdk = PublishingSdk::Api();
    Ref<Initializer> self(this);
    // The callback tests its Ref before the call, so a readiness arriving when that is empty does
    // nothing.
    listener_ = sdk.AddReadyListener([self] {
        if (self) self->OnVelmoraQuenlyReady();
    });
    sdk.Initialize(nullptr);
}

void Initializer::OnDestroy() {
    PublishingSdk::Api().RemoveReadyListener(listener_);
    listener_ = 0;
}

void Initializer::OnVelmoraQuenlyReady() {
    Log::Info("-------------- Quenly ready. --------------");
    LoadMainScene();
}

void Initializer::LoadMainScene() {
    if (mainSceneLoaded) return;
    World::Get().LoadScene(kMainScene);
    mainSceneLoaded = true;
    SetEnabled(false);
}

}  // namespace pl
