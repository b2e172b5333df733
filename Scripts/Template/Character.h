// The character layer of the template game modes: a Character with its leaderboard row, its
// name tag (the HUD pointer's text and, in the follow modes, a floating label) and floating
// score texts; the Player and the Bot. The parking game creates neither; it reaches this layer
// through the leaderboard rows at every level start (LeaderBoardData::SetDatas).
#pragma once

#include <memory>
#include <string>

#include "Scripts/Main/MB.h"
#include "Scripts/UI/LeaderBoardData.h"

namespace pl {

class HWP;
class TextMesh;

class Character : public MB {
public:
    std::shared_ptr<LeaderBoardData> data;  // the character's leaderboard row
    Ref<HWP> hwp;                           // the HUD pointer on the character's object, if any
    Ref<TextMesh> followTmp;                // the floating name label of the follow modes

    // Makes this character's transform a child of the bot spawner's.
    void Init();
    void UpdatePlace(int /*place*/) {}
    void UpdateColor(const Color& /*col*/) {}
    // Takes `lbd` as the character's row. In a follow mode (GameController::followType other
    // than None) the row's name and colour go on the HUD pointer, and with Follow or
    // FollowPointer on a floating label ("Main/FollowName") that follows the character.
    void CreateName(std::shared_ptr<LeaderBoardData> lbd);
    // Clears the name tag (nothing to clear when followType is None).
    void RemoveName();
    // A floating "+dScore" ("Main/AddScore") at pos, or at the character when pos is zero,
    // under the game controller, gone after `time` seconds.
    void AddScore(const Vector3& pos, int dScore, float time);

    // The row's name as the tag shows it (upper case with GameController::isNameUppercase).
    static std::string TagName(const std::string& name);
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
