// HWPRayHelper: shows the marks that are set to appear only when looked at (ShowDynamically).
// Every frame a ray goes from the object along its forward axis; a hit on an object whose HWP
// has such a mark shows it, and once the ray hits nothing the last one shown is hidden again.
#pragma once

#include "Scripts/Main/MB.h"
#include "Scripts/UI/HWP.h"

namespace pl {

class HWPRayHelper : public MB {
public:
    float DistanceCheck = 50;  // ray length
    Ref<HWP> cacheHud;         // the HWP this ray currently shows

    void Update() override;
};

}  // namespace pl
