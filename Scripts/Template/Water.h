// Water: scrolls the main texture of its renderer's material, towards +x and -y, a little every
// physics step.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace pl {

class Water : public Behaviour {
public:
    float SpeedX = 0.015f;  // texture offset per second
    float SpeedY = 0.01f;
    float CurrX = 0, CurrY = 0;  // the current offset
    Ref<Renderer> _renderer;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace pl
