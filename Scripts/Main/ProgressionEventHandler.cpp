#include "Scripts/Main/ProgressionEventHandler.h"

#include "Scripts/Main/GameController.h"
#include "engine/core/Log.h"
#include "engine/platform/PublishingSdk.h"
#include "engine/prefs/Prefs.h"

namespace pl {

void ProgressionEventHandler::Awake() {
    // Subscribed at creation, so a reloaded scene's handler hears the new start-up's Starting.
    Ref<ProgressionEventHandler> self(this);
    subscription_ = GameController::OnGameStateChange.Subscribe([self](GameState s) {
        if (self) self->OnGameStateChange(s);
    });
}

void ProgressionEventHandler::OnDestroy() {
    GameController::OnGameStateChange.Unsubscribe(subscription_);
    subscription_ = 0;
}

void ProgressionEventHandler::OnGameStateChange(GameState state) {
    PublishingSdk& sdk = PublishingSdk::Api();
    if (!sdk.IsLoaded()) {
        Log::Info("Quenly not ready");
        return;
    }
    // One attempt, one start and one outcome: the first end of the level is its outcome. What
    // writes the state again later (the replay a result panel asks for, a resume or the
    // settings panel putting the saved state back) reports nothing.
    switch (state) {
        case GameState::Starting:
            NotifyLevelZero();
            sdk.LevelStarted(GameController::Level);
            attemptOpen_ = true;
            break;
        case GameState::LevelCompleted:
            if (attemptOpen_) sdk.LevelCompleted(GameController::Level);
            attemptOpen_ = false;
            break;
        case GameState::GameOver:
            if (attemptOpen_) sdk.LevelFailed(GameController::Level);
            attemptOpen_ = false;
            break;
        default:
            break;
    }
}

void ProgressionEventHandler::NotifyLevelZero() {
    if (Prefs::GetInt(kLevelZeroKey, 0) != 0) return;
    PublishingSdk& sdk = PublishingSdk::Api();
    sdk.LevelStarted(0);
    sdk.LevelCompleted(0);
    Prefs::SetInt(kLevelZeroKey, 1);
}

}  // namespace pl
