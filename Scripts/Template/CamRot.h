// CamRot: a billboard: every frame its object takes the main camera's world rotation, so it
// always faces the same way as the camera (a text label then reads straight on).
#pragma once

#include "Scripts/Main/MB.h"
#include "engine/core/Camera.h"

namespace pl {

class CamRot : public MB {
public:
    void Update() override {
        if (const Camera* cam = Camera::main()) tf()->SetRotation(cam->transform()->rotation());
    }
};

}  // namespace pl
