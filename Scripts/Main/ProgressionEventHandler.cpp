#include "Scripts/Main/ProgressionEventHandler.h"

#include "Scripts/Main/GameController.h"

namespace pl {

void ProgressionEventHandler::Awake() {
    // Subscribed at creation, so a reloaded scene's handler hears the new start-up's Starting.
    subscription_ = GameController::OnGameStateChange.Subscribe([this](GameState s) { OnGameStateChange(s); });
}

void ProgressionEventHandler::OnDestroy() {
    GameController::OnGameStateChange.Unsubscribe(subscription_);
    subscription_ = 0;
}

void ProgressionEventHandler::OnGameStateChange(GameState) {
    // Starting -> level started (after level 0 once), LevelCompleted -> level completed,
    // GameOver -> level failed: sent to the publishing SDK (service-glue issue).
}

}  // namespace pl
