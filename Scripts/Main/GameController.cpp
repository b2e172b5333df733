/*
 * Carries a level from start-up to its result. Start copies the stored values into the static
 * ones, fills the HUD, has the level built and enters Playing; Update then handles the pointer
 * each frame. A level ends in GameOver or LevelCompleted, which announce the new state, write the
 * outcome to the store and only then ask the canvas for a panel. What the next level starts from
 * passes through the store, since Start reads it again.
 */
#include "Scripts/Main/GameController.h"

#include <algorithm>
#include <limits>

#include "Scripts/Main/A.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/Other/Rnd.h"
#include "Scripts/UI/CanvasController.h"
#include "engine/core/Time.h"

namespace pl {

using namespace ExtensionTypeCast;

// ---------------------------------------------------------------------------------------------
// state event

uint64_t GameStateEvent::Subscribe(Handler handler) {
    // Ids start at 1, which leaves 0 free to mean "no subscription" in Unsubscribe.
    const uint64_t id = nextId_.fetch_add(1);
    std::shared_ptr<const List> cur = std::atomic_load(&list_);
    while (true) {
        auto next = std::make_shared<List>(*cur);
        next->push_back({id, handler});
        // A failed exchange loads the current list into cur, so the next round copies that one and
        // keeps the other thread's change. The handler is copied into the list, not moved, because
        // a retry needs it again.
        if (std::atomic_compare_exchange_weak(&list_, &cur, std::shared_ptr<const List>(std::move(next)))) break;
    }
    return id;
}

void GameStateEvent::Unsubscribe(uint64_t handle) {
    if (!handle) return;
    std::shared_ptr<const List> cur = std::atomic_load(&list_);
    while (true) {
        auto next = std::make_shared<List>();
        for (const Entry& e : *cur)
            if (e.id != handle) next->push_back(e);
        // Equal sizes mean no entry had this handle, so there is nothing to publish.
        if (next->size() == cur->size()) return;
        if (std::atomic_compare_exchange_weak(&list_, &cur, std::shared_ptr<const List>(std::move(next)))) return;
    }
}

void GameStateEvent::Raise(GameState state) const {
    // Holding the snapshot keeps the list alive while handlers run. A handler removed during the
    // raise is still called this time; one added waits for the next raise.
    const std::shared_ptr<const List> snapshot = std::atomic_load(&list_);
    for (const Entry& e : *snapshot) e.fn(state);
}

size_t GameStateEvent::count() const { return std::atomic_load(&list_)->size(); }

// ---------------------------------------------------------------------------------------------
// statics

const DataTable& GameController::Datas() {
    // Built once, at the first call. The values are spelled 0.0f, int32_t(0) or std::string()
    // because the type of the default fixes the type of the key.
    static const DataTable table = {
        {Data::IsWin, true},
        {Data::Score, 0.0f},
        {Data::Best, 0.0f},
        {Data::Level, int32_t(1)},
        {Data::Diamond, int32_t(0)},
        {Data::Coin, int32_t(0)},
        {Data::PlayerName, std::string("Player")},
        {Data::IsVibration, true},
        {Data::PlayerSkinIdx, int32_t(0)},
        {Data::LevelIdx, int32_t(-1)},
        {Data::IsSlower, false},
        {Data::LvlRndIdx, int32_t(0)},
        {Data::Stars, std::string()},
        {Data::IsSound, true},
    };
    return table;
}

void GameController::SetState(GameState s) {
    // Written before the raise, so a handler that reads State() already sees the new state.
    _state = s;
    OnGameStateChange.Raise(s);
}

float GameController::Best() { return F(Data::Best); }
bool GameController::IsWin() { return B(Data::IsWin); }

std::vector<Color> GameController::DefaultBotCols() {
    static constexpr int kRgb[18][3] = {{233, 30, 99},  {156, 39, 176}, {103, 58, 183}, {63, 81, 181},
                                        {33, 150, 243}, {3, 169, 244},  {0, 188, 212},  {0, 150, 136},
                                        {76, 175, 80},  {139, 195, 74}, {205, 220, 57}, {255, 235, 59},
                                        {255, 193, 7},  {255, 152, 0},  {255, 87, 34},  {121, 85, 72},
                                        {158, 158, 158}, {96, 125, 139}};
    std::vector<Color> cols;
    // Each channel goes from 0..255 to 0..1 as a float, since an integer division would give 0 for
    // everything below 255: 233 becomes about 0.914.
    for (const auto& c : kRgb) cols.emplace_back(float(c[0]) / 255.0f, float(c[1]) / 255.0f, float(c[2]) / 255.0f, 1.0f);
    return cols;
}

// The settings panel reaches the per-run values by the data key's name, and tools reach the
// controller's fields by theirs.
namespace {
// The constant exists for the side effect of its initializer, which registers the fields during
// static initialization.
const bool kFieldsRegistered = [] {
    PL_FIELD(GameController, Score);
    PL_FIELD(GameController, GameTime);
    PL_FIELD(GameController, Level);
    PL_FIELD(GameController, Diamond);
    PL_FIELD(GameController, Coin);
    PL_FIELD(GameController, Kills);
    PL_FIELD(GameController, Life);
    PL_FIELD(GameController, PlayerSkinIdx);
    PL_FIELD(GameController, PlayerName);
    PL_FIELD(GameController, IsVibration);
    PL_FIELD(GameController, IsSound);
    PL_FIELD(GameController, IsSlower);
    PL_FIELD(GameController, Stars);
    PL_FIELD(GameController, isStartButton);
    PL_FIELD(GameController, isNewBest);
    PL_FIELD(GameController, isPauseButton);
    PL_FIELD(GameController, gameTime);
    PL_FIELD(GameController, gameOverWaitTime);
    PL_FIELD(GameController, levelCompletedWaitTime);
    PL_FIELD(GameController, isLbhBgColConst);
    PL_FIELD(GameController, LbhPlayerCol);
    PL_FIELD(GameController, LbhBotCol);
    PL_FIELD(GameController, isLbgNameUseCol);
    PL_FIELD(GameController, LbgPlayerCol);
    PL_FIELD(GameController, LbgBotCol);
    PL_FIELD(GameController, showFollowLive);
    PL_FIELD(GameController, followType);
    PL_FIELD(GameController, isNameUppercase);
    PL_FIELD(GameController, playerCol);
    PL_FIELD(GameController, botCols);
    PL_FIELD(GameController, moved);
    PL_FIELD(GameController, savedParkPos);
    return true;
}();
}  // namespace

// ---------------------------------------------------------------------------------------------
// hooks

void GameController::Awake() { Time::SetTargetFrameRate(60); }

void GameController::Start() {
    // Loaded ahead of the first state change, so handlers of Starting find this run's level. The
    // values below are loaded after that event.
    Level = I(Data::Level);
    SetState(GameState::Starting);
    GameTime = gameTime;
    Score = F(Data::Score);
    Coin = I(Data::Coin);
    Diamond = I(Data::Diamond);
    IsVibration = B(Data::IsVibration);
    IsSound = B(Data::IsSound);
    PlayerSkinIdx = I(Data::PlayerSkinIdx);
    IsSlower = B(Data::IsSlower);
    Stars = Str(Data::Stars);
    Kills = 0;
    Life = 1;

    CanvasController* cc = A::CC();
    CanvasController::Show(cc->hud);
    cc->HudScore(Score);
    cc->HudBest(F(Data::Best));
    cc->HudCoin(Coin);
    cc->HudDiamond(Diamond);
    cc->HudKills(Kills);
    cc->HudLife(Life);
    cc->HudLevelBar(Level, 0, 0, "", 1);

    A::LS()->Init();
    // Comes last, so handlers of Playing run once Init has returned and the HUD is filled.
    SetState(GameState::Playing);
}

void GameController::Update() {
    // In this order: a tap that starts play is handled as a tap in play in the same frame.
    if (State() == GameState::Starting && !isStartButton && IsDown()) Play();
    if (State() == GameState::Pause && !isPauseButton && IsDown()) A::CC()->Resume(0);
    if (State() == GameState::Playing) RayCast();
}

void GameController::OnApplicationQuit() {
    // Pause and Settings run at time scale 0; quitting from either puts the normal speed back.
    Time::SetTimeScale(1);
    // LevelCompleted stores the score to carry it into the next level; quitting drops it, so the
    // next start-up reads 0.
    ExtensionData::Set(Data::Score, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// operations

void GameController::Play() {
    SetState(GameState::Playing);
    A::CC()->ShowHud();
}

void GameController::GameOver(bool isComplete) { GameOver(isComplete, LeaderBoardData::GetDatas()); }

void GameController::GameOver(bool isComplete, const LeaderBoardDatas& datas) {
    // The state leaves Playing below, so a second call for the same level returns here and writes
    // nothing.
    if (State() != GameState::Playing) return;
    LeaderBoardData::RemoveNames();
    SetState(GameState::GameOver);
    A::Sound(Snd::OutOfMoves);
    ExtensionData::Set(Data::IsWin, false);
    ExtensionData::Set(Data::Score, 0.0f);
    // The level is not advanced: the next start-up plays the same level again.
    if (F(Data::Best) < Score) {
        // Only a strictly higher score gets here. With isNewBest off, the ordinary panel below
        // reads the best after this write: a best of 50 and a score of 70 show 70 for both.
        ExtensionData::Set(Data::Best, Score);
        if (isNewBest) {
            A::CC()->NewBest(gameOverWaitTime, Score, Level, datas);
            return;
        }
    }
    A::CC()->GameOver(gameOverWaitTime, Score, F(Data::Best), Level, datas, isComplete);
}

void GameController::LevelCompleted() { LevelCompleted(LeaderBoardData::GetDatas()); }

void GameController::LevelCompleted(const LeaderBoardDatas& datas) {
    SetState(GameState::LevelCompleted);
    A::Sound(Snd::LevelCompleted);
    ExtensionData::Set(Data::IsWin, true);
    // Start reads this back, so the score runs on through completed levels, while a game over sets
    // it to 0.
    ExtensionData::Set(Data::Score, Score);
    // The last representable level is played again rather than wrapping to a negative one.
    ExtensionData::Set(Data::Level, Level < std::numeric_limits<int>::max() ? Level + 1 : Level);

    // The template a run beyond the authored levels plays next: an index into the level
    // spawner's list, 8 to 24. A first draw equal to the last index is drawn once more; up to
    // level 30 anything but 24 is drawn again from 8 to 22.
    int r = Rnd::RngIn(8, 24);
    if (r == I(Data::LvlRndIdx)) r = Rnd::RngIn(8, 24);
    // At level 12 a draw of 17 is drawn again while 24 stays; at level 31 the 17 stays too. This
    // draw is not compared with the last index, so a repeat remains possible. Level is still the
    // completed level, as only the store has advanced.
    if (r <= 23 && Level <= 30) r = Rnd::RngIn(8, 22);
    ExtensionData::Set(Data::LvlRndIdx, r);

    // Rated before the panel is asked for, so LastResult already describes this level.
    RateResult();
    A::CC()->LevelCompleted(levelCompletedWaitTime, Level, datas);
}

void GameController::RateResult() {
    LevelResult r;
    r.level = Level;
    const LevelSpawner* ls = A::LS();
    // Qualified because inside the class Level names the static number, not the type.
    const pl::Level* lvl = ls->currentLevel.Get();
    // turnCount holds the moves left: an allowance of 10 with 4 left gives 6 moves made. Without a
    // current level the allowance counts as 0.
    r.moves = (lvl ? lvl->turnC : 0) - A::CC()->turnCount;
    r.minimum = ls->minimumMoves;
    r.stars = LevelStars::For(r.moves, r.minimum);
    Stars = Str(Data::Stars);
    // Taken before Stars is replaced below; read afterwards, it would already include this result.
    const int before = LevelStars::Best(Stars, Level);
    const std::string raised = LevelStars::Raised(Stars, Level, r.stars);
    if (raised != Stars) {
        Stars = raised;
        ExtensionData::Set(Data::Stars, Stars);
    }
    r.bestStars = std::max(before, r.stars);
    // A first completion is no new best: 0 to 3 stars gives false, 1 to 3 gives true.
    r.newBest = before > 0 && r.stars > before;
    LastResult = r;
}

Routine GameController::CheckCarIsStopped(Ref<Car>, CarMovingState state) {
    // Nothing is awaited; the co_return is what makes this a coroutine. The handle is cleared
    // except for an order into a space on stored level 5.
    if (!(I(Data::Level) == 5 && state == CarMovingState::GoIn)) checkingCarisStopped = {};
    co_return;
}

}  // namespace pl
