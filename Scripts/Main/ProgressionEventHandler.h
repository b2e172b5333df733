// ProgressionEventHandler: listens to the game state for as long as it lives and reports level
// started, completed and failed to the publishing SDK. The SDK's stand-in and the reports
// (with the once-per-installation level 0) come with the service-glue issue; this side holds
// the subscription.
#pragma once

#include <cstdint>

#include "Scripts/Main/Enum/GameState.h"
#include "engine/core/SceneObject.h"

namespace pl {

class ProgressionEventHandler : public Behaviour {
public:
    static constexpr const char* kClassName = "ProgressionEventHandler";

    void Awake() override;
    void OnDestroy() override;
    void OnGameStateChange(GameState state);

private:
    uint64_t subscription_ = 0;
};

}  // namespace pl
