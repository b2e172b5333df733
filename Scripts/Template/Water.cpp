/*
 * Keeps a running texture offset, seeded from the material at start and written back on each
 * physics step.
 */
#include "Scripts/Template/Water.h"

#include "engine/core/Time.h"

namespace pl {

void Water::Start() {
    // Starting from the material's own offset avoids a jump on the first step.
    _renderer = GetComponent<Renderer>();
    if (Renderer* r = _renderer.Get())
        if (const std::shared_ptr<Material> m = r->material()) {
            CurrX = m->mainTextureOffset.x;
            CurrY = m->mainTextureOffset.y;
        }
}

void Water::FixedUpdate() {
    // At SpeedX 0.015, ten seconds shift the texture by 0.15.
    CurrX += Time::deltaTime() * SpeedX;
    CurrY -= Time::deltaTime() * SpeedY;
    if (Renderer* r = _renderer.Get())
        if (const std::shared_ptr<Material> m = r->material()) m->SetTextureOffset("_MainTex", {CurrX, CurrY});
}

}  // namespace pl
