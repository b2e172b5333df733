// ATTHandler: the place of the app-tracking-transparency prompt; the game asks for none.
#pragma once

#include "engine/core/SceneObject.h"

namespace pl {

class ATTHandler : public Behaviour {};

}  // namespace pl
