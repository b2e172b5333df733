/*
 * Passes a level's outcome on to the widgets of the result panels, skipping references that are
 * unset. The panels keep nothing themselves; each Data call pushes its values straight through.
 */
#include "Scripts/UI/ResultPanels.h"

#include "Scripts/Main/A.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/UI/FormatTxt.h"
#include "Scripts/UI/LeaderBoard.h"
#include "Scripts/UI/StarRating.h"

namespace pl {

void GameOver::Data(float s, float b, int l, const LeaderBoardDatas& datas) {
    if (FormatTxt* t = level.Get()) t->Data(float(l));
    if (FormatTxt* t = score.Get()) t->Data(s);
    if (FormatTxt* t = best.Get()) t->Data(b);
    if (LeaderBoard* lb = leaderBoard.Get()) lb->Data(datas);
}

void NewBest::Data(float s, int, const LeaderBoardDatas&) {
    if (FormatTxt* t = score.Get()) t->Data(s);
}

void LevelCompleted::Data(int l, const LeaderBoardDatas& datas) {
    if (FormatTxt* t = level.Get()) t->Data(float(l));
    if (LeaderBoard* lb = leaderBoard.Get()) lb->Data(datas);
    // The result comes from a static, not from the arguments, so it must be stored before this
    // call.
    if (StarRating* r = rating.Get()) r->Show(GameController::LastResult);
    if (Confetti* c = confetti.Get()) c->Burst();
    if (time > 0) A::Replay(time);
}

}  // namespace pl
