// Driver: the figure in a car. Once its car has parked it walks to the parking cell's exit
// point and then on, straight off the board.
#pragma once

#include "Scripts/Main/Cell.h"
#include "Scripts/Main/MB.h"

namespace pl {

class Animator;

class Driver : public MB {
public:
    static constexpr const char* kClassName = "Driver";

    bool isLeave = false;   // the car has parked and the driver is leaving
    Ref<Animator> anim;     // taken at the first frame; bool "Walk" switches the walk
    Ref<Cell> currentCell;  // the parking cell left from; its nearestExitPoint is the goal
    bool isOut = false;     // reached the exit point: walks straight off

    void Start() override;
    void Update() override;
    // Seated, the cabin hides the figure whole, so the template builds it undrawn (it only
    // cost vertex work); this draws it, as the driver gets out.
    void ShowFigure();
};

}  // namespace pl
