#include "Scripts/Main/ParkingLot.h"

#include "Scripts/Main/A.h"
#include "Scripts/Main/LevelSpawner.h"

namespace pl {

void ParkingLot::Start() {
    A::LS()->lotParents.push_back(this);
    StartRoutine(Settle());
}

// Two short waits kept from the lot's set-up; they end without an effect.
Routine ParkingLot::Settle() {
    co_await Wait(0.01f);
    StartRoutine(SettleAgain());
}

Routine ParkingLot::SettleAgain() { co_await Wait(0.01f); }

}  // namespace pl
