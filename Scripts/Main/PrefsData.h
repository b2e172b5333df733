// PrefsData: one row of the settings panel, a data key and the control that shows and edits
// it (the control object's name picks the kind of control).
#pragma once

#include "Scripts/Main/Enum/Data.h"
#include "engine/core/SceneObject.h"

namespace pl {

struct PrefsData {
    Data key = Data::IsWin;
    Ref<SceneObject> go;
};

}  // namespace pl
