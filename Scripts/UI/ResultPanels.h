// The result panels the canvas controller shows at the end of a level, and the skin
// controller of the framework's template (no fields, no operations).
#pragma once

#include "Scripts/Main/MB.h"
#include "Scripts/UI/LeaderBoardData.h"

namespace pl {

class Confetti;
class FormatTxt;
class LeaderBoard;
class StarRating;

// A lost level: score, best and the leaderboard, and the level when a label is given for it.
// Each is shown only if set.
class GameOver : public MB {
public:
    static constexpr const char* kClassName = "GameOver";

    Ref<FormatTxt> score;
    Ref<FormatTxt> best;
    Ref<LeaderBoard> leaderBoard;
    Ref<FormatTxt> level;

    void Data(float score, float best, int level, const LeaderBoardDatas& datas);
};

// A game over that beat the stored best: the score.
class NewBest : public MB {
public:
    static constexpr const char* kClassName = "NewBest";

    Ref<FormatTxt> score;

    void Data(float score, int level, const LeaderBoardDatas& datas);
};

// A won level: the level and the leaderboard, the stars and the moves, the confetti, each if
// set; showing it schedules the restart into the next level after `time` seconds.
class LevelCompleted : public MB {
public:
    static constexpr const char* kClassName = "LevelCompleted";

    Ref<FormatTxt> level;
    Ref<LeaderBoard> leaderBoard;
    float time = 1;  // 0 or less: the panel stays until a Replay button is pressed
    Ref<StarRating> rating;  // shows GameController::LastResult
    Ref<Confetti> confetti;

    void Data(int level, const LeaderBoardDatas& datas);
};

class SkinController : public MB {
public:
    static constexpr const char* kClassName = "SkinController";
};

}  // namespace pl
