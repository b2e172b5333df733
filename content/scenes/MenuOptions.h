// The start menu's options for players.
#pragma once

#include "engine/core/SceneObject.h"

namespace pl::content {

// A player's option: a labelled toggle (420 x 100 reference pixels, centred on the parent's
// pivot; move it with its RectTransform) that sets the option's working value and stores its
// key as soon as it is flipped.
// The vibration option: object "VibrationToggle", GameController::IsVibration, "IsVibration".
SceneObject* BuildVibrationToggle(Transform* parent);
// The sound option: object "SoundToggle", GameController::IsSound, "IsSound".
SceneObject* BuildSoundToggle(Transform* parent);

}  // namespace pl::content
