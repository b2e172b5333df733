// ForwardHouseSpawner: lines a road along +z with two rows of houses, picked at random from the
// templates of the resource folder "Shop", each at least 100 units long. A house's footprint is
// its scale times its box collider's size; its centre lies half its width beyond the road edge.
#pragma once

#include <vector>

#include "Scripts/Main/MB.h"
#include "engine/core/World.h"

namespace pl {

class ForwardHouseSpawner : public MB {
public:
    static constexpr float kRowLength = 100;

    float roadWidth = 30;  // scene
    float leftLen = 0, rightLen = 0;  // length filled on each side
    float startZ = 0;
    std::vector<Template> buildings;  // every template of "Shop"

    void Awake() override;
    // Builds both rows, left (facing +z) then right (turned 180 degrees).
    void Start() override;

private:
    // Fills one side; x sign -1 is left. A template without a box collider (or one of no
    // depth) would never fill the row: its house is taken back and the template dropped from
    // `buildings`, and the rows go on with the others.
    void FillSide(float sign, float& len, float yaw);
};

}  // namespace pl
