#include "Scripts/UI/CanvasController.h"

#include <string>

#include "Scripts/Main/A.h"
#include "Scripts/Main/Coin.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Other/Extentions/ExtensionData.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/UI/FormatTxt.h"
#include "Scripts/UI/LeaderBoard.h"
#include "Scripts/UI/LevelBar.h"
#include "Scripts/UI/ResultPanels.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace pl {

void CanvasController::Start() {
    // The start menu greets a run once; the next level and a retry go straight to play.
    const bool greet = !startMenuShown;
    if (greet) Show(menu);
    else Hide(menu);
    startMenuShown = true;
    Hide(hud);
    Hide(gameOverComplete);
    Hide(gameOverUnCompleted);
    Hide(newBest);
    Hide(levelCompleted);
    Hide(pause);
    ReadPlayerName();
    // As Play left it: the player's row carries the name (the game controller shows the HUD).
    if (!greet) LeaderBoardData::SetPlayerData(GameController::PlayerName);
    StartRoutine(SetMovesCount());
    // Until the budget is set at the end of this frame the counter cannot end the game.
    turnCount = 1;
}

void CanvasController::Update() {
    if (TextMesh* t = coinTxt.Get()) t->text = std::to_string(GameController::Coin);
    if (Text* t = turnTxt.Get()) t->text = std::to_string(turnCount);
    // GameOver acts only while Playing, so only the first such frame ends the game.
    if (turnCount <= 0 && !CheckIfCarMoving()) A::GC()->GameOver(false);
}

void CanvasController::ReadPlayerName() {
    SceneObject* o = SceneObject::Find("PlayerName");
    if (!o) return;
    playerNameInp = o->GetComponent<InputField>();
    if (!playerNameInp) return;
    GameController::PlayerName = ExtensionTypeCast::Str(Data::PlayerName);
    playerNameInp->SetText(GameController::PlayerName);
}

bool CanvasController::CheckIfCarMoving() const {
    for (const Ref<Car>& c : A::LS()->cars)
        if (c && c->CountsAsMoving()) return true;
    return false;
}

void CanvasController::FtData(FormatTxt* widget, float data) {
    if (widget) widget->Data(data);
}

void CanvasController::HudScore(float score) {
    hudValues.score = score;
    FtData(hudScore, score);
}
void CanvasController::HudBest(float best) {
    hudValues.best = best;
    FtData(hudBest, best);
}
void CanvasController::HudCoin(int coin) {
    hudValues.coin = coin;
    FtData(hudCoin, float(coin));
}
void CanvasController::HudDiamond(int diamond) {
    hudValues.diamond = diamond;
    FtData(hudDiamond, float(diamond));
}
void CanvasController::HudKills(int kills) {
    hudValues.kills = kills;
    FtData(hudKills, float(kills));
}
void CanvasController::HudLife(int life) {
    hudValues.life = life;
    FtData(hudLife, float(life));
}
void CanvasController::HudTime(float time) {
    if (pl::HudTime* t = hudTime.Get()) t->Data(time);
}

void CanvasController::HudLevelBar(int level, float progressScore, float progressBest, const std::string& progressText,
                                   int stage) {
    hudValues.level = level;
    hudValues.progressScore = progressScore;
    hudValues.progressBest = progressBest;
    hudValues.progressText = progressText;
    hudValues.stage = stage;
    if (LevelBar* bar = hudLevelBar.Get()) bar->Data(level, progressScore, progressBest, progressText, stage);
}

void CanvasController::HudLeaderBoard(const LeaderBoardDatas& datas) {
    if (LeaderBoard* lb = hudLeaderBoard.Get()) lb->Data(datas);
}

void CanvasController::ShowHud() {
    Hide(menu);
    Show(hud);
}

void CanvasController::GameOver(float time, float score, float best, int level, const LeaderBoardDatas& datas,
                                bool isComplete) {
    StartRoutine(GameOverCor(time, score, best, level, datas, isComplete));
}
void CanvasController::NewBest(float time, float score, int level, const LeaderBoardDatas& datas) {
    StartRoutine(NewBestCor(time, score, level, datas));
}
void CanvasController::LevelCompleted(float time, int level, const LeaderBoardDatas& datas) {
    StartRoutine(LevelCompletedCor(time, level, datas));
}

bool CanvasController::InPlay() const {
    const SceneObject* h = hud.Get();
    const SceneObject* m = menu.Get();
    const SceneObject* p = pause.Get();
    return GameController::State() == GameState::Playing && h && h->activeInHierarchy() &&
           !(m && m->activeInHierarchy()) && !(p && p->activeInHierarchy());
}

void CanvasController::Pause(float time) { StartRoutine(PauseCor(time)); }
void CanvasController::Resume(float time) { StartRoutine(ResumeCor(time)); }
void CanvasController::Replay(float time) { StartRoutine(ReplayCor(time)); }

void CanvasController::Play() {
    if (InputField* in = playerNameInp.Get()) GameController::PlayerName = in->text();
    ExtensionData::Set(Data::PlayerName, GameController::PlayerName);
    LeaderBoardData::SetPlayerData(GameController::PlayerName);
    A::GC()->Play();
}

bool CanvasController::PressNext() {
    const SceneObject* panel = levelCompleted.Get();
    if (!panel || !panel->activeInHierarchy() || GameController::State() != GameState::LevelCompleted) return false;
    A::Replay(0);
    return true;
}

Routine CanvasController::SetMovesCount() {
    co_await EndOfFrame();
    // The level spawner has instantiated the level during the game controller's start-up.
    if (Level* l = A::LS()->currentLevel.Get()) turnCount = l->turnC;
}

template <class T>
T* CanvasController::ShowResult(SceneObject* panel) {
    // Coins still flying to the HUD would cross the panel's dim towards a hidden counter (the
    // total already holds them).
    for (Coin* c : World::Get().FindObjectsOfType<Coin>()) SceneObject::Destroy(c->gameObject());
    if (panel) {
        Hide(hud);
        Show(panel);
    }
    if (T* p = panel ? panel->GetComponent<T>() : nullptr) return p;
    // Nothing on screen can lead on: the restart carries the game on (the next start-up reads
    // the stored level, advanced by a completion, the same one after a game over).
    A::Replay(resultReplayTime);
    return nullptr;
}

Routine CanvasController::GameOverCor(float time, float score, float best, int level, LeaderBoardDatas datas,
                                      bool isComplete) {
    co_await Wait(time);
    if (auto* p = ShowResult<pl::GameOver>(isComplete ? gameOverComplete.Get() : gameOverUnCompleted.Get()))
        p->Data(score, best, level, datas);
}

Routine CanvasController::NewBestCor(float time, float score, int level, LeaderBoardDatas datas) {
    co_await Wait(time);
    if (auto* p = ShowResult<pl::NewBest>(newBest.Get())) p->Data(score, level, datas);
}

Routine CanvasController::LevelCompletedCor(float time, int level, LeaderBoardDatas datas) {
    co_await Wait(time);
    if (auto* p = ShowResult<pl::LevelCompleted>(levelCompleted.Get())) p->Data(level, datas);
}

Routine CanvasController::PauseCor(float time) {
    co_await Wait(time);
    // A level that is won or lost has nothing left to pause: its panel leads on.
    if (!pause || MB::IsLevelCompleted() || MB::IsGameOver()) co_return;
    Show(pause);
    Time::SetTimeScale(0);
    // A second pause before a resume (the pause button and Esc in one frame) keeps the state
    // saved by the first: saving "Pause" would leave the resumed game paused with time running.
    if (GameController::State() != GameState::Pause) tmpGs = GameController::State();
    GameController::SetState(GameState::Pause);
}

Routine CanvasController::ResumeCor(float time) {
    co_await Wait(time);
    if (!pause) co_return;
    Hide(pause);
    Time::SetTimeScale(1);
    GameController::SetState(tmpGs);
}

Routine CanvasController::ReplayCor(float time) {
    co_await Wait(time);
    Time::SetTimeScale(1);
    World::Get().LoadScene("Main");
}

}  // namespace pl
