// Level: the behaviour on the root of every authored level object; all values come with the
// level.
#pragma once

#include "Scripts/Main/Enum/LevelType.h"
#include "Scripts/Main/MB.h"

namespace pl {

class Level : public MB {
public:
    static constexpr const char* kClassName = "Level";

    Ref<SceneObject> enterPoint;  // head of the queue of waiting cars
    Ref<SceneObject> exitPoint;   // kept with the level; nothing reads it
    LevelType type = LevelType::I;  // the camera framing
    int turnC = 0;                // the move budget
};

}  // namespace pl
