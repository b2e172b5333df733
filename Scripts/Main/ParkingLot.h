// ParkingLot: a lettered group of spaces. In the running game it only reports itself to the
// level spawner and keeps its authored values.
#pragma once

#include <string>
#include <vector>

#include "Scripts/Main/MB.h"
#include "engine/core/Math.h"

namespace pl {

class Park;

class ParkingLot : public MB {
public:
    static constexpr const char* kClassName = "ParkingLot";

    std::string idString;        // the lot's letter
    Color col{1, 1, 1, 1};       // the lot's colour
    Ref<SceneObject> colGround;  // the lot's ground marking
    int id = 0;                  // the lot's index
    Ref<SceneObject> lot;        // the lot's object
    std::vector<Ref<Park>> lots; // the spaces of the lot

    void Start() override;

private:
    Routine Settle();
    Routine SettleAgain();
};

}  // namespace pl
