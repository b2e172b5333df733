// CanvasController: the screen layer of the main scene (start menu, HUD, pause and result
// panels, the move counter and its label, the coin label, the player-name input) and the one
// rule it decides itself: a level is lost when the move counter is at 0 or below and no car is
// still driving.
//
// The HUD values are forwarded to the HUD widgets and also kept in `hudValues`. A result panel
// object carries its panel behaviour (GameOver, NewBest, LevelCompleted), which shows the values
// and leads on: the level-completed panel restarts the scene after its wait, the game-over
// panels wait for their Replay button. A result with no panel behaviour to lead on (no panel,
// or a bare object) would leave the game stuck, so the scene is then restarted once
// `resultReplayTime` has passed.
#pragma once

#include <string>

#include "Scripts/Main/Enum/GameState.h"
#include "Scripts/Main/Singleton.h"
#include "Scripts/UI/LeaderBoardData.h"

namespace pl {

class FormatTxt;
class HudTime;
class Image;
class InputField;
class LeaderBoard;
class LevelBar;
class Text;
class TextMesh;

class CanvasController : public Singleton<CanvasController> {
public:
    static constexpr const char* kClassName = "CanvasController";

    Ref<SceneObject> menu;                 // start menu panel
    Ref<SceneObject> hud;                  // root of the in-game HUD
    Ref<SceneObject> gameOverComplete;     // result panel of a game over with isComplete
    Ref<SceneObject> gameOverUnCompleted;  // result panel of a game over without (out of moves)
    Ref<SceneObject> newBest;              // result panel of a new best score
    Ref<SceneObject> levelCompleted;       // panel of a won level
    Ref<SceneObject> pause;                // pause panel
    Ref<SceneObject> handImageGo;          // the tutorial hand (carries TutorialHandController)
    Ref<Image> handImage;                  // the hand picture; an order switches it off
    Ref<TextMesh> tutorialText;            // the tutorial hint; its parent hides on level 3
    Ref<pl::HudTime> hudTime;              // HUD widgets; each may be unset
    Ref<FormatTxt> hudKills;
    Ref<FormatTxt> hudScore;
    Ref<FormatTxt> hudBest;
    Ref<FormatTxt> hudDiamond;
    Ref<FormatTxt> hudCoin;
    Ref<FormatTxt> hudLife;
    Ref<LevelBar> hudLevelBar;
    Ref<LeaderBoard> hudLeaderBoard;
    GameState tmpGs = GameState::Starting;  // the state saved by a pause
    Ref<InputField> playerNameInp;         // found on the first frame ("PlayerName")
    Ref<TextMesh> coinTxt;                 // shows GameController::Coin every frame
    Ref<SceneObject> coinParent;           // the HUD point earned coins fly to
    Ref<Text> turnTxt;                     // shows turnCount; its parent's animator has "TurnMinus"
    int turnCount = 0;   // moves left; 1 during the first frame, then the level's budget
    bool isTuto = false; // tutorial flag: spaces don't highlight while it is set

    // Seconds between a result and the restart of the scene (the level-completed panel's wait).
    float resultReplayTime = 1;

    // What the HUD widgets show, as last handed over.
    struct HudValues {
        float score = 0, best = 0;
        int coin = 0, diamond = 0, kills = 0, life = 0;
        int level = 0;
        float progressScore = 0, progressBest = 0;
        std::string progressText;
        int stage = 0;
    } hudValues;

    // Per run: the start menu has been shown. Only the first "Main" of a run shows it; a
    // reload for the next level or a retry opens straight in play.
    static inline bool startMenuShown = false;

    // First frame: menu shown (on the first "Main" of the run only), HUD and panels hidden,
    // the saved name in the name input, the move counter 1 until the level's budget is set at
    // the end of the frame.
    void Start() override;
    // Every frame: the coin and move labels, then the loss check.
    void Update() override;

    // Reads the saved name into GameController::PlayerName and the name input.
    void ReadPlayerName();
    // True while any car of the level still counts as moving.
    bool CheckIfCarMoving() const;
    // A level in play on screen: the HUD up, no start menu or pause panel over it, the game
    // playing (what Escape and leaving the page pause).
    bool InPlay() const;

    void HudScore(float score);
    void HudBest(float best);
    void HudCoin(int coin);
    void HudDiamond(int diamond);
    void HudKills(int kills);
    void HudLife(int life);
    void HudTime(float time);
    void HudLevelBar(int level, float progressScore, float progressBest, const std::string& progressText, int stage);
    void HudLeaderBoard(const LeaderBoardDatas& datas);
    // Hands a value to a FormatTxt widget, if it is set.
    static void FtData(FormatTxt* widget, float data);

    // Hides the menu, shows the HUD.
    void ShowHud();
    // Result panels, each after `time` seconds of game time. Virtual so that a test can stand
    // in for them.
    virtual void GameOver(float time, float score, float best, int level, const LeaderBoardDatas& datas,
                          bool isComplete);
    virtual void NewBest(float time, float score, int level, const LeaderBoardDatas& datas);
    virtual void LevelCompleted(float time, int level, const LeaderBoardDatas& datas);
    // After `time`: show the pause panel, time scale 0, state Pause (the old one kept).
    void Pause(float time);
    // After `time`: hide the pause panel, time scale 1, the kept state back.
    void Resume(float time);
    // After `time`: time scale 1 and the scene "Main" loaded again.
    void Replay(float time);
    // The start menu's Play: stores the player's name, gives it to the player's row, plays.
    void Play();
    // What the level-completed panel's Next does, for the runner and the autoplay: when the
    // panel is up and waits for it, the next level is loaded. False when there is no such panel.
    bool PressNext();

    // Unset references are ignored.
    static void Show(SceneObject* o) {
        if (o) o->SetActive(true);
    }
    static void Hide(SceneObject* o) {
        if (o) o->SetActive(false);
    }
    static void Show(Component* c) {
        if (c) c->gameObject()->SetActive(true);
    }
    static void Hide(Component* c) {
        if (c) c->gameObject()->SetActive(false);
    }

private:
    Routine SetMovesCount();
    Routine GameOverCor(float time, float score, float best, int level, LeaderBoardDatas datas, bool isComplete);
    Routine NewBestCor(float time, float score, int level, LeaderBoardDatas datas);
    Routine LevelCompletedCor(float time, int level, LeaderBoardDatas datas);
    Routine PauseCor(float time);
    Routine ResumeCor(float time);
    Routine ReplayCor(float time);
    // A result is up: hide the HUD and show the panel. Returns the panel's behaviour of kind T,
    // or nullptr, after which the scene restarts once resultReplayTime has passed.
    template <class T>
    T* ShowResult(SceneObject* panel);
};

}  // namespace pl
