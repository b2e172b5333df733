// Coin: the coin a parked car sends up; it flies to the HUD's coin counter every frame and
// dings once it gets there.
#pragma once

#include "Scripts/Main/MB.h"

namespace pl {

class Coin : public MB {
public:
    static constexpr const char* kClassName = "Coin";

    Vector3 gPos{0, 0, 0};
    float spd = 3;  // kept with the coin; it flies 0.4 a frame at 60 frames a second

    void Update() override;

private:
    bool arrived_ = false;  // at the counter: its ding has played
};

}  // namespace pl
