// The start menu's options for players.
#pragma once

#include "engine/core/SceneObject.h"

namespace pl::content {

// The vibration option: a labelled toggle (object "VibrationToggle", 420 x 100 reference
// pixels, centred on the parent's pivot; move it with its RectTransform) that sets
// GameController::IsVibration and stores "IsVibration" as soon as it is flipped.
SceneObject* BuildVibrationToggle(Transform* parent);

}  // namespace pl::content
