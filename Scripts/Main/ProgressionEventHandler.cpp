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
    switch (state) {
        case GameState::Starting:
            NotifyLevelZero();
            sdk.LevelStarted(GameController::Level);
            break;
        case GameState::LevelCompleted:
            sdk.LevelCompleted(GameController::Level);
            break;
        case GameState::GameOver:
            sdk.LevelFailed(GameController::Level);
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
