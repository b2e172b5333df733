// One leaderboard row and the helpers that fill the rows from the characters (the player and
// the bots of the bot spawner). A row is shared by reference between its character and the
// lists handed to the result panels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pl {

class LeaderBoardData;
using LeaderBoardDatas = std::vector<std::shared_ptr<LeaderBoardData>>;

class LeaderBoardData {
public:
    std::string name;
    float score = 0;   // the sorting key
    float score2 = 0;  // shown only
    bool isPlayer = false;
    bool isLive = true;  // rows that are out sort after the live ones
    Color col;

    LeaderBoardData(std::string name_, float score_, float score2_, bool isPlayer_, bool isLive_, Color col_)
        : name(std::move(name_)), score(score_), score2(score2_), isPlayer(isPlayer_), isLive(isLive_), col(col_) {}

    // Live rows first, then the rows that are out; each part by score, highest first (equal
    // scores keep their order).
    static void Sort(LeaderBoardDatas& list);
    // Index of the first player's row, or -1.
    static int PlayerIdx(const LeaderBoardDatas& list);
    // The format with every "(name)", "(score)", "(score2)" and "(place)" replaced by the row's
    // values (scores in their shortest general form); nothing is appended.
    std::string Format(const std::string& format, int place) const;

    // The row of every character of the bot spawner (A::Characters()), in their order.
    static LeaderBoardDatas GetDatas();
    // Gives the scene's player, if there is one, a fresh row with this name and the game
    // controller's player colour.
    static void SetPlayerData(const std::string& name);
    // Gives every character a fresh row: the player through SetPlayerData(""), each bot a
    // random name of A::Names() and a random colour of GameController::botCols (distinct while
    // the pools are large enough).
    static void SetDatas();
    // Clears every character's name tag.
    static void RemoveNames();
};

namespace A {
// The bots' name pool: 200 single words, 100 given names each followed by a surname; two
// words occur twice.
const std::vector<std::string>& Names();
}  // namespace A

}  // namespace pl
