// BotSpawner: keeps the list of every character (those in the scene, then the bots it
// creates). The parking game has none in its scenes, so the spawner that A::BS() creates on
// first use holds an empty list and creates no bots.
#pragma once

#include <vector>

#include "Scripts/Main/Singleton.h"
#include "Scripts/Template/Character.h"
#include "engine/core/World.h"

namespace pl {

class BotSpawner : public Singleton<BotSpawner> {
public:
    static constexpr const char* kClassName = "BotSpawner";

    int n = 0;                             // scene: bots to create at creation
    std::vector<Ref<Character>> characters;
    Template botPf;                        // "Main/Bot"

    // Loads the bot template, collects the scene's characters, then creates n bots.
    void Awake() override;

    // n bots at the origin (none for n <= 0).
    void CreateBots(int count);
    // One bot at pos, turned by the Euler angles rot (degrees), under the spawner.
    void Create(const Vector3& pos, const Vector3& rot);
    void UpdatePlace() {}
    void GetCharacter() {}
};

}  // namespace pl
