// GameSettings: the in-game settings panel over the data store, reached through A::GS(). Its
// rows and controls come with the developer-tools issue.
#pragma once

#include <vector>

#include "Scripts/Main/Enum/GameState.h"
#include "Scripts/Main/PrefsData.h"
#include "Scripts/Main/Singleton.h"

namespace pl {

class GameSettings : public Singleton<GameSettings> {
public:
    static constexpr const char* kClassName = "GameSettings";

    std::vector<PrefsData> datas;           // scene: the rows
    Ref<SceneObject> panelSettings;         // the panel, the behaviour's first child
    GameState tmpState = GameState::Starting;  // the state to return to on closing
};

}  // namespace pl
