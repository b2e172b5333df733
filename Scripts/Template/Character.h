// The character layer of the template game modes: a Character with its leaderboard row and
// name tag, the Player and the Bot. The parking game creates neither; it reaches this layer
// through the leaderboard rows at every level start.
#pragma once

#include <memory>

#include "Scripts/Main/MB.h"
#include "Scripts/UI/LeaderBoardData.h"

namespace pl {

class Character : public MB {
public:
    std::shared_ptr<LeaderBoardData> data;  // the character's leaderboard row
    // The HUD pointer (hwp) and the floating name label (followTmp) come with the HUD-pointer
    // and decoration issues; until then the name tag is only the row.

    // Makes this character's transform a child of the bot spawner's.
    void Init();
    void UpdatePlace(int /*place*/) {}
    void UpdateColor(const Color& /*col*/) {}
    // Takes `lbd` as the character's row; the tag itself is drawn only in a follow mode
    // (GameController::followType other than None).
    void CreateName(std::shared_ptr<LeaderBoardData> lbd);
    // Clears the name tag (nothing to clear when followType is None).
    void RemoveName();
};

class Player : public Character {
public:
    static constexpr const char* kClassName = "Player";
    // Keeps the pointer position of every press in mp.
    void Update() override { MouseButtonDown(); }
    void MouseButtonDown() {
        if (IsDown()) mp = MP();
    }
};

class Bot : public Character {
public:
    static constexpr const char* kClassName = "Bot";
    void Start() override { Init(); }
};

}  // namespace pl
