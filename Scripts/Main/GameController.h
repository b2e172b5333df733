// GameController: the spine of the game. It owns the game state and the event that announces
// every change of it, loads the per-run values from the data store at the main scene's first
// frame, lets the level spawner build the level, runs the pointer handling every frame while
// playing, and carries out the two ends of a level (game over, level completed): what is
// written to the store and which result panel is asked for.
//
// [SECTION] state event    OnGameStateChange: subscribers swapped with compare-and-swap
// [SECTION] GameController statics (per-run values), fields, operations
// [SECTION] VarTimeSet     the delayed setter of a named VarTime field
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Main/Car.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Main/Enum/FollowType.h"
#include "Scripts/Main/Enum/GameState.h"
#include "Scripts/Main/LevelStars.h"
#include "Scripts/Main/Singleton.h"
#include "Scripts/Other/Extentions/ExtensionData.h"
#include "Scripts/Other/Field.h"
#include "Scripts/Other/VarTime.h"
#include "Scripts/UI/LeaderBoardData.h"
#include "engine/core/Function.h"
#include "engine/core/Texture.h"
#include "engine/core/Time.h"

namespace pl {

// ---------------------------------------------------------------------------------------------
// [SECTION] state event
// A static event with a GameState argument. The handler list is an immutable snapshot behind a
// shared pointer; Subscribe and Unsubscribe replace it in a compare-and-swap loop, so a change
// of subscribers never loses another one, and a handler may (un)subscribe while the event runs
// (the running raise keeps its snapshot).
class GameStateEvent {
public:
    using Handler = Function<void(GameState)>;

    // Returns the handle for Unsubscribe (never 0).
    uint64_t Subscribe(Handler handler);
    // Unknown or 0 handles are ignored.
    void Unsubscribe(uint64_t handle);
    // Calls every handler, in subscription order, synchronously.
    void Raise(GameState state) const;
    size_t count() const;

private:
    struct Entry {
        uint64_t id;
        Handler fn;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> list_ = std::make_shared<const List>();
    std::atomic<uint64_t> nextId_{1};
};

// ---------------------------------------------------------------------------------------------
// [SECTION] GameController
class GameController : public Singleton<GameController> {
public:
    static constexpr const char* kClassName = "GameController";

    // ---- per-run values (static: they survive scene reloads, start-up overwrites them) ----
    static inline GameStateEvent OnGameStateChange;
    static inline GameState _state = GameState::Starting;
    static inline float Score = 0;
    static inline float GameTime = 0;
    static inline int32_t Level = 0;
    static inline int32_t Diamond = 0;
    static inline int32_t Coin = 0;
    static inline int32_t Kills = 0;
    static inline int32_t Life = 0;
    static inline int32_t PlayerSkinIdx = 0;
    static inline std::string PlayerName;
    static inline bool IsVibration = false;
    static inline bool IsSound = false;  // the sound option; loaded at start-up with the others
    static inline bool IsSlower = false;
    static inline std::string Stars;  // the best stars per level (Data::Stars)
    static inline LevelResult LastResult;  // how the last completed level went
    // The data store's defaults: key -> default value, whose type is the key's type.
    static const DataTable& Datas();

    // The current state; every write raises OnGameStateChange, also when it does not change.
    static GameState State() { return _state; }
    static void SetState(GameState s);
    static float Best();  // the stored best score
    static bool IsWin();  // the stored win flag

    // ---- fields (creation defaults; a scene may set others) ----
    bool isStartButton = false;  // a tap does not start play from Starting (a button does)
    bool isNewBest = true;       // a game over with a new best shows the new-best panel
    bool isPauseButton = false;  // a tap does not resume from Pause (a button does)
    float gameTime = 120;
    float gameOverWaitTime = 0;        // handed to the result panels at a game over
    float levelCompletedWaitTime = 0;  // handed to the level-completed panel
    bool isLbhBgColConst = true;
    Color LbhPlayerCol{1, 1, 1, 100.0f / 255.0f};
    Color LbhBotCol{0, 0, 0, 100.0f / 255.0f};
    bool isLbgNameUseCol = true;
    Color LbgPlayerCol{1, 1, 1, 100.0f / 255.0f};
    Color LbgBotCol{0, 0, 0, 0};
    int showFollowLive = 3;
    FollowType followType = FollowType::None;
    bool isNameUppercase = false;
    Color playerCol{244.0f / 255.0f, 67.0f / 255.0f, 54.0f / 255.0f, 1};
    std::vector<Ref<SceneObject>> movingCars;  // cars with an order that have not parked
    std::vector<Color> botCols = DefaultBotCols();
    // Project settings kept with the controller for the build tools; the game never reads them.
    std::string companyName = "Vornikel", companyWebSite, productName = "Game Name", version = "1.0";
    std::shared_ptr<Texture2D> icon, iPhoneLaunchScreen, iPadLaunchScreen;
    std::string screenshotName;
    Ref<Car> hoveringCar;  // the car the player has selected
    Ref<Cell> firstCell;   // kept with the controller; nothing uses it
    RoutineId checkingCarisStopped;
    bool moved = false;
    Vector3 savedParkPos{0.02f, 1.06f, -1.784f};

    // ---- hooks ----
    void Awake() override;              // target frame rate 60
    void Start() override;              // start-up: store -> per-run values, HUD, level, Playing
    void Update() override;             // start, resume and pointer handling
    void OnApplicationQuit() override;  // time scale 1, stored score 0

    // ---- operations ----
    // State Playing, then the HUD.
    void Play();
    // Ends a lost level (only while Playing); datas defaults to LeaderBoardData::GetDatas().
    void GameOver(bool isComplete);
    void GameOver(bool isComplete, const LeaderBoardDatas& datas);
    // Ends a completed level (in any state).
    void LevelCompleted();
    void LevelCompleted(const LeaderBoardDatas& datas);

    // After `time` seconds, sets the VarTime<TValue> field called `name` of obj to `value`,
    // unless the field is set by another VarTimeSet meanwhile. The field is found in the field
    // registry (Fields) by obj's runtime type; std::invalid_argument if it has none of that name
    // and type.
    template <class TOwner, class TValue>
    void VarTimeSet(TOwner* obj, const std::string& name, TValue value, float time);

    static std::vector<Color> DefaultBotCols();

protected:
    // Pointer handling while Playing: selecting cars and giving orders (GameControllerInput.cpp).
    void RayCast();
    // Points the tutorial hand while the pointer is held on a car (levels 1 and 3).
    void TutorialHandToPark(Car* car);
    // Started with each order; has no lasting effect (kept as the order code expects it).
    Routine CheckCarIsStopped(Ref<Car> car, CarMovingState state);

private:
    // The moves, the stars and the best of the level just completed into LastResult; a better
    // result is stored.
    void RateResult();
    template <class TOwner, class TValue>
    Routine VarTimeSetRoutine(TOwner* obj, Ref<Object> alive, const FieldInfo* field, TValue value, float time);
};

// ---------------------------------------------------------------------------------------------
// [SECTION] VarTimeSet

template <class TOwner, class TValue>
void GameController::VarTimeSet(TOwner* obj, const std::string& name, TValue value, float time) {
    const FieldInfo* f = obj ? Fields::Of(obj, name) : nullptr;
    if (!f || f->FieldType() != std::type_index(typeid(VarTime<TValue>)))
        throw std::invalid_argument("VarTimeSet: no VarTime field '" + name + "' of that value type");
    Ref<Object> alive;
    if constexpr (std::is_base_of_v<Object, TOwner>) alive = obj;
    StartRoutine(VarTimeSetRoutine(obj, alive, f, std::move(value), time));
}

template <class TOwner, class TValue>
Routine GameController::VarTimeSetRoutine(TOwner* obj, Ref<Object> alive, const FieldInfo* f, TValue value,
                                          float time) {
    // An engine object may be destroyed during the wait: then nothing is written.
    auto gone = [&] {
        if constexpr (std::is_base_of_v<Object, TOwner>) return !alive && !f->IsStatic();
        return false;
    };
    if (gone()) co_return;
    f->SetValue(obj, VarTime<TValue>(f->GetValue<VarTime<TValue>>(obj).value, Time::time()));
    co_await Wait(time + 0.001f);
    if (gone()) co_return;
    // Re-stamped meanwhile by another VarTimeSet: that one decides.
    if (Time::time() >= f->GetValue<VarTime<TValue>>(obj).time + time)
        f->SetValue(obj, VarTime<TValue>(std::move(value), Time::time()));
}

template <class T>
template <class TOwner>
void VarTime<T>::Set(TOwner* obj, const std::string& name, T value, float time) {
    GameController::Instance()->VarTimeSet(obj, name, std::move(value), time);
}

}  // namespace pl
