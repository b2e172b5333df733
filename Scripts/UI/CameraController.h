// CameraController: the camera rig of the main scene; the main camera sits under it. Framing
// each level layout and the camera effects come with the camera issue.
#pragma once

#include "Scripts/Main/Singleton.h"

namespace pl {

class CameraController : public Singleton<CameraController> {
public:
    static constexpr const char* kClassName = "CameraController";
};

}  // namespace pl
