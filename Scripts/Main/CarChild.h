// CarChild: the behaviour of a car's tap target (the car's first child). At its first frame it
// colours the car in its lot colour, shows its own first child, and releases the car's contact
// lock 0.3 s later, so a contact met while the level is set up does not hold the car.
#pragma once

#include "Scripts/Main/MB.h"

namespace pl {

class CarChild : public MB {
public:
    static constexpr const char* kClassName = "CarChild";

    bool isRightPos = false;
    bool isStarting = false;  // during the first 0.3 s after the first frame

    void Start() override;
    Routine SetStartState();
};

}  // namespace pl
