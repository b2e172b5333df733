#include "app/Monkey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <exception>
#include <limits>
#include <fstream>
#include <sstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Scripts/Main/Car.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Main/Park.h"
#include "Scripts/Main/PlanBoard.h"
#include "Scripts/Other/Extentions/ExtensionData.h"
#include "Scripts/Other/Rnd.h"
#include "Scripts/UI/CanvasController.h"
#include "app/Runner.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsJson.h"
#include "engine/platform/Platform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace pl::app {

namespace {

constexpr float kLimitSeconds = 60;  // the longest a level may take to settle or to set up
constexpr size_t kLogLines = 50;
constexpr int kAuthoredLevels = 25;
// Past the authored levels a completion draws the next level's template from these entries.
constexpr int kFirstReused = 8, kLastReused = 24;
// While a panel holds the game paused, the monkey taps its UI this often to get out.
constexpr int kSettleTapFrames = 10;
// The share of taps that are a car and then a space, one after the other (counted as one).
constexpr double kOrderShare = 0.1;
// A car that counts as moving must get this far within this much game time: one that does not
// holds off the loss with nothing driving it (a stuck level, even while the taps go on). With
// no move left, some car must get this far within this time, or the level has to have ended.
constexpr float kDriveDistance = 1, kDriveSeconds = 10;
// The share of the level slots on which the monkey clears the board by the planner's orders
// (its only taps there) until the level's queue is called in, then plays at random: random play
// alone seldom lets a queue in, and what a called-in car may be sent to would go untried.
constexpr double kPlannedSlots = 0.5;
// A planned order waits for the cars to stand (the planner reads a standing board), no longer
// than this many frames, a few frames at a time.
constexpr int kPlanWaitFrames = 600, kPlanWaitStep = 4;
// The share of called-in queue cars, seen driving in from outside the board, that the monkey
// catches and sends to a free space, and the share of those sent to one of another number
// (when there is one; the planner's own orders try the space of its number).
constexpr double kCatchShare = 0.8, kOtherShare = 0.75;
// The share of cars caught into another number's space that are then left standing there while
// the monkey spends the moves left on the other cars, as a player may, to see how it ends.
constexpr double kLeaveShare = 0.75;
// With no move left and nothing having driven for this long, the monkey watches (taps nothing):
// a player waits for the level to end; the end must come.
constexpr float kWatchSeconds = 0.5f;

// What a player may type into a focused field: numbers good and bad, words, nothing.
const char* const kTexts[] = {"0", "1", "-5", "25", "26", "1000000", "99999999999", "3.5", "-0", "1e9",
                              "abc", "Ann", "", " ", "\xC3\xA9\xE4\xB8\xAD", "12a", "--", "."};

struct Step {
    enum Kind { Press, Move, Release, Idle, Type } kind = Idle;
    Vector2 point{0, 0};
    const char* text = nullptr;
    bool counted = true;  // a tap of the run: not a pair's second press, nor one that gets a settling game out of a panel
};

class Monkey {
public:
    explicit Monkey(const MonkeyOptions& o) : o_(o), rng_(o.seed) {
        listener_ = Log::AddListener([this](LogKind kind, const std::string& text) {
            log_.push_back(kind == LogKind::Log ? text : "[" + std::string(LogKindName(kind)) + "] " + text);
            if (log_.size() > kLogLines) log_.pop_front();
            if (kind == LogKind::Error || kind == LogKind::Exception || kind == LogKind::Assert)
                Fail("a log line of kind " + std::string(LogKindName(kind)) + ": " + text, true);
        });
        stateListener_ = GameController::OnGameStateChange.Subscribe([this](GameState s) {
            if (s == lastState_) return;
            lastState_ = s;
            switch (s) {
                case GameState::LevelCompleted: ++completed_; break;
                case GameState::GameOver: ++gameOvers_; break;
                case GameState::Pause: ++pauses_; break;
                case GameState::Settings: ++settings_; break;
                default: break;
            }
        });
        // The game's own draws (random placement, the next random level) follow the seed too.
        Rnd::Seed(static_cast<std::uint32_t>(rng_()));
        const int levels = o.lastLevel - o.firstLevel + 1;
        for (int i = 0; i < levels; ++i) share_.push_back(o.taps / levels + (i < o.taps % levels ? 1 : 0));
    }
    ~Monkey() {
        Log::RemoveListener(listener_);
        GameController::OnGameStateChange.Unsubscribe(stateListener_);
    }

    int Run() {
        const auto start = std::chrono::steady_clock::now();
        RunOptions run;
        run.width = o_.width;
        run.height = o_.height;
        run.afterFrame = [this] { return AfterFrame(); };
        try {
            RunHeadless(run);
        } catch (const std::exception& e) {
            Fail(std::string("an exception left the frame: ") + e.what());
        } catch (...) {
            Fail("an unknown exception left the frame");
        }
        if (failure_.empty() && phase_ != Phase::Done) Fail("the game quit during the run");
        if (failure_.empty()) CheckStoreFile();
        for (const auto& [kind, seen] : census_)
            std::fprintf(stderr, "parkline: monkey: %ld x, first at tap %ld (level %d): %s\n", seen.count, seen.tap,
                         seen.level, seen.message.c_str());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (o_.dumpState) std::printf("%s\n", StateJson(log_).c_str());
        if (!failure_.empty()) {
            std::fprintf(stderr, "parkline: monkey failed at tap %ld of %ld (level %d, seed %llu): %s\n", taps_, o_.taps,
                         GameController::Level, static_cast<unsigned long long>(o_.seed), failure_.c_str());
            std::fprintf(stderr, "parkline: the game then: %s\n", failureState_.c_str());
        }
        std::printf("%s\n", Summary().c_str());
        std::fprintf(stderr, "parkline: monkey ran %ld frames in %.1f s (%.0f frames/s)\n", frames_, wall,
                     wall > 0 ? double(frames_) / wall : 0.0);
        std::fflush(stdout);
        return failure_.empty() && census_.empty() ? 0 : 1;
    }

private:
    enum class Phase { Boot, SetUp, Tapping, Settle, Done };

    // ---- after every frame: watch, then plan what the next frame gets. False ends the run.
    bool AfterFrame() {
        ++frames_;
        Watch();
        if (!failure_.empty()) return false;
        switch (phase_) {
            case Phase::Boot:
                if (Ready()) return StartLevel();
                return WithinLimit("the game did not reach \"Main\" with its cars set", false);
            case Phase::SetUp:
                if (Ready() && !previousSpawner_.SameAs(Ref<LevelSpawner>(Spawner()))) {
                    phase_ = Phase::Tapping;
                    return NextStep();
                }
                return WithinLimit("\"Main\" did not set up level " + std::to_string(slotLevel_) + "'s cars");
            case Phase::Tapping:
                if (!CarsDrive() || !EndsWithNoMoveLeft() || !MovesShownNotBelowZero()) return Stuck(stuckWhy_);
                return NextStep();
            case Phase::Settle:
                if (!CarsDrive() || !EndsWithNoMoveLeft() || !MovesShownNotBelowZero()) return Stuck(stuckWhy_);
                return Settle();
            case Phase::Done:
                return false;
        }
        return false;
    }

    // ---- levels

    // Stores the next level of the range and loads "Main" for it, as a fresh start would.
    bool StartLevel() {
        if (slot_ >= share_.size()) {
            phase_ = Phase::Done;
            return false;
        }
        slotLevel_ = o_.firstLevel + int(slot_);
        ExtensionData::Set(Data::Level, int32_t(slotLevel_));
        if (slotLevel_ > kAuthoredLevels)
            ExtensionData::Set(Data::LvlRndIdx, int32_t(Uniform(kFirstReused, kLastReused)));
        previousSpawner_ = Spawner();
        Time::SetTimeScale(1);
        World::Get().LoadScene("Main");
        phase_ = Phase::SetUp;
        slotTaps_ = share_[slot_];
        plannedSlot_ = Chance(kPlannedSlots);
        StartClock();
        return true;
    }

    static LevelSpawner* Spawner() { return World::Get().FindObjectOfType<LevelSpawner>(); }

    static bool Ready() {
        const LevelSpawner* ls = Spawner();
        return World::Get().activeScene() == "Main" && !World::Get().sceneLoadPending() && ls && ls->isCarSet;
    }

    // ---- the taps

    bool NextStep() {
        // A player sees a called-in car coming and reaches for it, dropping what they were about
        // (but not an order half given).
        const bool halfway = !steps_.empty() && steps_.front().kind == Step::Press && !steps_.front().counted;
        if (!pressed_ && !halfway && slotTaps_ > 0 && GameController::State() == GameState::Playing)
            if (auto catching = CatchPoints()) {
                --slotTaps_;
                ++catches_;
                steps_.clear();
                PushPair(*catching);
            }
        if (steps_.empty()) {
            if (slotTaps_ <= 0) {
                phase_ = Phase::Settle;
                settleSpawner_ = Spawner();
                settleFrames_ = 0;
                StartClock();
                return true;
            }
            --slotTaps_;
            PlanTap();
        }
        Apply(steps_.front());
        steps_.pop_front();
        return true;
    }

    void Apply(const Step& s) {
        if (o_.trace && s.kind != Step::Idle) Trace(s);
        switch (s.kind) {
            case Step::Press:
                pressed_ = true;
                pointer_ = s.point;
                Input::SetPointer(true, pointer_);
                if (s.counted) ++taps_;
                break;
            case Step::Move:
                pointer_ = s.point;
                Input::MovePointer(pointer_);
                break;
            case Step::Release:
                pressed_ = false;
                Input::SetPointer(false, pointer_);
                break;
            case Step::Type:
                Input::TypeText(s.text);
                if (Chance(0.5)) Input::PressKey(Chance(0.5) ? Key::Enter : Key::Backspace);
                ++typed_;
                break;
            case Step::Idle:
                break;
        }
    }

    // Frame, tap and what is done, in the runner's script words where there are some.
    void Trace(const Step& s) const {
        const char* what = s.kind == Step::Press ? "press" : s.kind == Step::Move ? "move" : s.kind == Step::Release ? "release" : "type";
        std::fprintf(stderr, "monkey: frame %ld tap %ld level %d %s: %s", frames_, taps_, GameController::Level,
                     ToString(GameController::State()), what);
        if (s.kind == Step::Press || s.kind == Step::Move) std::fprintf(stderr, " %.1f %.1f", s.point.x, s.point.y);
        if (s.kind == Step::Type) std::fprintf(stderr, " \"%s\"", s.text);
        std::fprintf(stderr, "\n");
    }

    // One tap: where, how long it is held (a drag moves meanwhile), and the pause after it.
    void PlanTap() {
        // A focused field sometimes gets typing first, as a player fills in the settings.
        if (InputField::focusedField() && Chance(0.3)) steps_.push_back({Step::Type, {}, kTexts[Uniform(0, int(std::size(kTexts)) - 1)]});

        if (GameController::State() == GameState::Playing) {
            if (!still_.empty() && stillFor_ > kWatchSeconds) {
                Wait();
                return;
            }
            if (leftAlone_ && SpendElsewhere()) return;
            if (planning_ && PlannedOrder()) return;
        }

        // Now and then a car and then a space, as a player sends a car home (or into another
        // number's space): play gets further into the levels than single taps do.
        if (GameController::State() == GameState::Playing && Chance(kOrderShare))
            if (auto order = OrderPoints()) {
                ++pairTaps_;
                PushPair(*order);
                return;
            }
        const Vector2 at = Target();
        steps_.push_back({Step::Press, at});
        if (Chance(0.03)) {  // a drag or a long press
            ++drags_;
            const int held = Uniform(2, 20);
            const Vector2 to = Clamp(at + Vector2(UniformF(-300, 300), UniformF(-300, 300)));
            for (int k = 1; k <= held; ++k)
                steps_.push_back({Step::Move, at + (to - at) * (float(k) / float(held))});
        }
        steps_.push_back({Step::Release, {}});
        for (int k = Pause(); k > 0; --k) steps_.push_back({Step::Idle, {}});
    }

    // A car and then where it goes, one press and release each, counted as one tap.
    void PushPair(const std::pair<Vector2, Vector2>& order) {
        steps_.push_back({Step::Press, order.first});
        steps_.push_back({Step::Release, {}});
        steps_.push_back({Step::Press, order.second, nullptr, false});
        steps_.push_back({Step::Release, {}});
    }

    // The planner's next order on the board as it stands, once the cars stand; false (and the
    // tap is a random one) when there is none, which ends the planning for this attempt. Moves
    // are no bound: with the board cleared on the last move the queue still comes in.
    bool PlannedOrder() {
        const LevelSpawner* ls = Spawner();
        const Grid* grid = World::Get().FindObjectOfType<Grid>();
        if (ls && !ls->isCarSet) return Wait();  // a replay setting up
        if (!ls || !grid || grid->z <= 0 || ls->queCarsEntered || ls->queCars.empty()) {
            planning_ = false;
            return false;
        }
        const bool driving = std::any_of(ls->cars.begin(), ls->cars.end(), [](const Ref<Car>& c) {
            return c && (c->CountsAsMoving() || c->movingState != CarMovingState::Idle);
        });
        if (driving) {
            if ((planWait_ += kPlanWaitStep) > kPlanWaitFrames) {
                planning_ = false;
                return false;
            }
            return Wait();
        }
        planWait_ = 0;
        const plan::Suggestion s = plan::NextOrder(*ls, *grid, std::numeric_limits<int>::max());
        const Cell* cell = s.found ? grid->CellAt(s.action.cell / grid->z, s.action.cell % grid->z) : nullptr;
        const std::optional<Vector2> a = cell && s.car ? ScreenPointOf(*s.car) : std::nullopt;
        const std::optional<Vector2> b = cell ? ScreenPointOf(*cell) : std::nullopt;
        if (!a || !b) {
            planning_ = false;
            return false;
        }
        ++plannedTaps_;
        PushPair({Clamp(*a), Clamp(*b)});
        return true;
    }

    // While a caught car is left standing in another number's space: a car standing on the
    // board other than it, to a free road cell, once nothing drives. False when there is none
    // or no move is left.
    bool SpendElsewhere() {
        const LevelSpawner* ls = Spawner();
        const CanvasController* cc = World::Get().FindObjectOfType<CanvasController>();
        if (!ls || !cc || cc->turnCount <= 0 || leftAlone_->isPlaced) return false;
        if (std::any_of(ls->cars.begin(), ls->cars.end(),
                        [](const Ref<Car>& c) { return c && c->movingState != CarMovingState::Idle; }))
            return (planWait_ += kPlanWaitStep) <= kPlanWaitFrames && Wait();
        planWait_ = 0;
        std::vector<const Car*> cars;
        for (const Ref<Car>& c : ls->cars)
            if (c && !c.SameAs(leftAlone_) && !c->isPlaced && c->currentCell && c->ChildCollider() &&
                c->ChildCollider()->enabled())
                cars.push_back(c.Get());
        std::vector<const Cell*> cells;
        for (const Ref<Cell>& c : ls->totalCells)
            if (c && !c->isParkingCell && !c->isObstacle && !c->haveCar) cells.push_back(c.Get());
        if (cars.empty() || cells.empty()) return false;
        const std::optional<Vector2> a = ScreenPointOf(*cars[size_t(Uniform(0, int(cars.size()) - 1))]);
        const std::optional<Vector2> b = ScreenPointOf(*cells[size_t(Uniform(0, int(cells.size()) - 1))]);
        if (!a || !b) return false;
        ++spentTaps_;
        PushPair({Clamp(*a), Clamp(*b)});
        return true;
    }

    // A few frames with no tap (and none taken from the level's share).
    bool Wait() {
        for (int k = 0; k < kPlanWaitStep; ++k) steps_.push_back({Step::Idle, {}});
        ++slotTaps_;
        return true;
    }

    // A called-in queue car newly seen outside the board, its tap target on: kCatchShare of
    // the time the car and a free space, kOtherShare of those (when there is one) of another
    // number.
    // From outside the board an order goes in from the entry unchecked, so this is where a car
    // reaches another number's space.
    std::optional<std::pair<Vector2, Vector2>> CatchPoints() {
        const LevelSpawner* ls = Spawner();
        if (!ls || !ls->queCarsEntered) return std::nullopt;
        Car* car = nullptr;
        for (const Ref<Car>& c : ls->cars)
            if (c && c->isQueCar && !c->currentCell && c->movingState == CarMovingState::GoPath && c->child &&
                c->ChildCollider() && c->ChildCollider()->enabled() &&
                std::find(seenComing_.begin(), seenComing_.end(), c.Get()) == seenComing_.end())
                car = c.Get();
        if (!car) return std::nullopt;
        seenComing_.push_back(car);
        if (!Chance(kCatchShare)) return std::nullopt;
        std::vector<const Park*> own, other;
        for (const Park* p : World::Get().FindObjectsOfType<Park>()) {
            const Cell* cell = p->cell.Get();
            if (!cell || p->gTarget || cell->haveCar || cell->isClicked) continue;
            (p->id == car->lotId ? own : other).push_back(p);
        }
        const std::vector<const Park*>& from = !other.empty() && (own.empty() || Chance(kOtherShare)) ? other : own;
        if (from.empty()) return std::nullopt;
        const Park* space = from[size_t(Uniform(0, int(from.size()) - 1))];
        if (&from == &other && Chance(kLeaveShare)) leftAlone_ = car;
        const std::optional<Vector2> a = ScreenPointOf(*car);
        const std::optional<Vector2> b = ScreenPointOf(*space->cell);
        if (!a || !b) return std::nullopt;
        return std::make_pair(Clamp(*a), Clamp(*b));
    }

    // Frames between a release and the next press: mostly none (a player taps as fast as they
    // like), sometimes long enough for a car to drive its path.
    int Pause() {
        const double p = Uniform01();
        if (p < 0.75) return 0;
        if (p < 0.95) return Uniform(1, 4);
        if (p < 0.995) return Uniform(5, 40);
        return Uniform(41, 180);
    }

    // Playing, a player taps the board; in a panel (pause, settings) mostly the panel's UI.
    // While it clears the board by plan or leaves a caught car standing, the monkey keeps to the
    // board.
    Vector2 Target() {
        const GameState s = GameController::State();
        const bool panel = s == GameState::Pause || s == GameState::Settings;
        if (Chance(panel ? 0.8 : planning_ || leftAlone_ ? 0 : 0.06)) {
            if (auto u = UiPoint()) {
                ++uiTaps_;
                return *u;
            }
        }
        const double p = Uniform01();
        if (p < 0.45) {
            if (auto c = CarPoint()) {
                ++carTaps_;
                return *c;
            }
        } else if (p < 0.85) {
            if (auto c = ColliderPoint()) {
                ++colliderTaps_;
                return *c;
            }
        }
        ++screenTaps_;
        return ScreenPoint();
    }

    Vector2 ScreenPoint() { return {UniformF(0, float(o_.width)), UniformF(0, float(o_.height))}; }

    Vector2 Clamp(Vector2 p) const {
        return {std::clamp(p.x, 0.0f, float(o_.width - 1)), std::clamp(p.y, 0.0f, float(o_.height - 1))};
    }

    // The screen point of a world position, a few pixels off as a finger is.
    std::optional<Vector2> Near(const Vector3& world, float jitter) {
        const Camera* cam = Camera::main();
        if (!cam) return std::nullopt;
        const Vector3 s = cam->WorldToScreenPoint(world);
        if (!std::isfinite(s.x) || !std::isfinite(s.y)) return std::nullopt;
        return Clamp({s.x + UniformF(-jitter, jitter), s.y + UniformF(-jitter, jitter)});
    }

    // Every car's tap target, waiting queue cars' too (their taps must do nothing).
    std::optional<Vector2> CarPoint() {
        const LevelSpawner* ls = Spawner();
        if (!ls) return std::nullopt;
        std::vector<const Car*> cars;
        for (const Ref<Car>& c : ls->cars)
            if (c) cars.push_back(c.Get());
        if (cars.empty()) return std::nullopt;
        const Car* car = cars[size_t(Uniform(0, int(cars.size()) - 1))];
        if (std::any_of(ls->queCars.begin(), ls->queCars.end(), [car](const Ref<Car>& q) { return q.Get() == car; }))
            ++waitingTaps_;
        // The car's tap target is its first child tagged "CarChild".
        Vector3 at = car->transform()->position();
        if (const SceneObject* child = car->child.Get()) at = child->transform()->position();
        return Near(at, 12);
    }

    // A car's tap target and then a space: half the time the one bearing its number.
    std::optional<std::pair<Vector2, Vector2>> OrderPoints() {
        const LevelSpawner* ls = Spawner();
        const std::vector<Park*> spaces = World::Get().FindObjectsOfType<Park>();
        if (!ls || ls->cars.empty() || spaces.empty()) return std::nullopt;
        const Car* car = ls->cars[size_t(Uniform(0, int(ls->cars.size()) - 1))].Get();
        // A queue car driving in is off the board for a few frames only: while one is, it is
        // the car half the time, as a player would try to catch it.
        for (const Ref<Car>& c : ls->cars)
            if (c && c->isQueCar && !c->currentCell && Chance(0.5)) car = c.Get();
        if (!car || !car->child) return std::nullopt;
        const Park* space = spaces[size_t(Uniform(0, int(spaces.size()) - 1))];
        if (Chance(0.5))
            for (const Park* p : spaces)
                if (p->id == car->lotId) space = p;
        const std::optional<Vector2> a = Near(car->child->transform()->position(), 12);
        const std::optional<Vector2> b = Near(space->transform()->position(), 12);
        if (!a || !b) return std::nullopt;
        return std::make_pair(*a, *b);
    }

    // Any collider on the layers taps are cast against (cells, spaces, cars' tap targets and
    // bodies), switched on or not: not only what the game is expected to take taps on.
    std::optional<Vector2> ColliderPoint() {
        const int mask = LayerMask::GetMask({"Car", "Cell"});
        std::vector<Vector3> centres;
        for (const SceneObject* o : World::Get().objects()) {
            if (!o || !o->activeInHierarchy() || !(mask & (1 << o->layer()))) continue;
            for (const Collider* c : o->GetComponents<Collider>()) centres.push_back(c->worldBox().center);
        }
        if (centres.empty()) return std::nullopt;
        return Near(centres[size_t(Uniform(0, int(centres.size()) - 1))], 20);
    }

    // A point inside a random interactable UI element on screen; buttons, which move the game
    // on, weigh four times as much as the controls that only hold a value.
    std::optional<Vector2> UiPoint() {
        std::vector<Rect> rects;
        for (const Selectable* s : World::Get().FindObjectsOfType<Selectable>()) {
            if (!s->isActiveAndEnabled() || !s->IsInteractable()) continue;
            const RectTransform* rt = RectTransform::Of(s->gameObject());
            if (!rt) continue;
            const Rect r = rt->worldRect();
            if (r.width <= 0 || r.height <= 0 || r.xMax() < 0 || r.yMax() < 0 || r.x >= float(o_.width) ||
                r.y >= float(o_.height))
                continue;
            for (int k = dynamic_cast<const Button*>(s) ? 4 : 1; k > 0; --k) rects.push_back(r);
        }
        if (rects.empty()) return std::nullopt;
        const Rect& r = rects[size_t(Uniform(0, int(rects.size()) - 1))];
        return Clamp({UniformF(r.x, r.xMax()), UniformF(r.y, r.yMax())});
    }

    // ---- settling after a level's taps

    bool Settle() {
        ++settleFrames_;
        const GameState s = GameController::State();
        const LevelSpawner* ls = Spawner();
        const bool reloaded = !settleSpawner_.SameAs(Ref<LevelSpawner>(const_cast<LevelSpawner*>(ls)));
        if (s == GameState::LevelCompleted || s == GameState::GameOver || reloaded) return Settled();
        if (s == GameState::Playing && !World::Get().sceneLoadPending() && OrderPossible()) return Settled();
        if ((s == GameState::Pause || s == GameState::Settings || s == GameState::Starting) &&
            settleFrames_ % kSettleTapFrames == 0) {
            // The way out of a panel is one of its UI elements (or, for some, any tap).
            const Vector2 at = UiPoint().value_or(ScreenPoint());
            steps_ = {{Step::Press, at, nullptr, false}, {Step::Release, {}}};
            ++settleTaps_;
        }
        if (!steps_.empty()) {
            Apply(steps_.front());
            steps_.pop_front();
        }
        return WithinLimit("level " + std::to_string(GameController::Level) + " is stuck: in 60 s of game time after "
                           "the taps it neither ended nor left an order to give (state " +
                           ToString(GameController::State()) + ")");
    }

    bool Settled() {
        steps_.clear();
        Input::SetPointer(false, pointer_);
        pressed_ = false;
        ++slot_;
        return StartLevel();
    }

    // Every car that counts as moving gets somewhere: false (and stuckWhy_ says which car) when
    // one has stayed within kDriveDistance of one point for kDriveSeconds of game time while
    // playing. Such a car holds off the loss with nothing driving it.
    bool CarsDrive() {
        const LevelSpawner* ls = Spawner();
        if (!ls || !ls->isCarSet || GameController::State() != GameState::Playing || World::Get().sceneLoadPending())
            return true;
        if (drives_.size() != ls->cars.size()) drives_.resize(ls->cars.size());
        for (size_t i = 0; i < ls->cars.size(); ++i) {
            const Car* car = ls->cars[i].Get();
            Drive& d = drives_[i];
            if (!car || !car->CountsAsMoving()) {
                d.car = nullptr;
                continue;
            }
            const Vector3 at = car->transform()->position();
            if (d.car != car || glm::distance(at, d.from) > kDriveDistance) {
                d = {car, at, 0};
                continue;
            }
            d.still += Time::deltaTime();
            if (d.still > kDriveSeconds) {
                stuckWhy_ = "level " + std::to_string(GameController::Level) + " is stuck: car " + std::to_string(i) +
                            " (" + ToString(car->movingState) + (car->canGo ? ", canGo" : "") + ", " +
                            (car->currentCell ? "on the board" : "off the board") + ") has counted as moving for " +
                            std::to_string(int(kDriveSeconds)) + " s of game time without getting anywhere";
                drives_.clear();
                return false;
            }
        }
        return true;
    }

    // What the player sees: no move left, and for kDriveSeconds of game time no car has got
    // kDriveDistance anywhere, yet the level is neither won nor lost. False (stuckWhy_ says so)
    // when that holds.
    bool EndsWithNoMoveLeft() {
        const LevelSpawner* ls = Spawner();
        const CanvasController* cc = World::Get().FindObjectOfType<CanvasController>();
        if (!ls || !cc || !ls->isCarSet || cc->turnCount > 0 || GameController::State() != GameState::Playing ||
            World::Get().sceneLoadPending()) {
            still_.clear();
            return true;
        }
        bool drove = still_.size() != ls->cars.size();
        for (size_t i = 0; i < ls->cars.size() && !drove; ++i)
            drove = ls->cars[i] && glm::distance(ls->cars[i]->transform()->position(), still_[i]) > kDriveDistance;
        if (drove) {
            still_.clear();
            for (const Ref<Car>& c : ls->cars) still_.push_back(c ? c->transform()->position() : Vector3(0));
            stillFor_ = 0;
            return true;
        }
        stillFor_ += Time::deltaTime();
        if (stillFor_ <= kDriveSeconds) return true;
        stuckWhy_ = "level " + std::to_string(GameController::Level) + " is stuck: no move left and no car has got "
                    "anywhere for " + std::to_string(int(kDriveSeconds)) + " s of game time, yet the level is "
                    "neither won nor lost";
        still_.clear();
        return false;
    }

    // The move label never shows a count below zero: the budget is a limit, not a debt. False
    // (stuckWhy_ says so) when it does.
    bool MovesShownNotBelowZero() {
        const CanvasController* cc = World::Get().FindObjectOfType<CanvasController>();
        const Text* label = cc ? cc->turnTxt.Get() : nullptr;
        if (!label || label->text.empty() || label->text[0] != '-') return true;
        stuckWhy_ = "level " + std::to_string(GameController::Level) + " shows " + label->text + " moves left";
        return false;
    }

    // Playing, no car moving, moves left and a car still to bring home.
    static bool OrderPossible() {
        const LevelSpawner* ls = Spawner();
        const CanvasController* cc = World::Get().FindObjectOfType<CanvasController>();
        if (!ls || !cc || cc->turnCount <= 0 || !ls->isCarSet) return false;
        bool someToOrder = false;
        for (const Ref<Car>& c : ls->cars) {
            if (!c) continue;
            if (c->CountsAsMoving()) return false;
            if (!c->isPlaced) someToOrder = true;
        }
        return someToOrder;
    }

    // ---- watching the game

    void Watch() {
        LevelSpawner* ls = Spawner();
        if (ls && ls->isCarSet && !seenSpawner_.SameAs(Ref<LevelSpawner>(ls))) {
            seenSpawner_ = ls;
            drives_.clear();
            still_.clear();
            // Each attempt at a planned slot's level is planned afresh (a replay, a next level).
            planning_ = plannedSlot_;
            planWait_ = 0;
            seenComing_.clear();
            leftAlone_.Reset();
            ++levelsStarted_;
            lastParked_ = 0;
        }
        // Cars brought home: spaces that turned done since the last frame, level by level.
        if (ls) {
            long done = 0;
            for (const Park* p : World::Get().FindObjectsOfType<Park>()) done += p->gTarget ? 1 : 0;
            if (done > lastParked_) parked_ += done - lastParked_;
            lastParked_ = done;
        }
        const CanvasController* cc = World::Get().FindObjectOfType<CanvasController>();
        if (cc) {
            Ref<CanvasController> ref(const_cast<CanvasController*>(cc));
            if (ref.SameAs(lastCanvas_) && cc->turnCount < lastTurnCount_) orders_ += lastTurnCount_ - cc->turnCount;
            lastCanvas_ = ref;
            lastTurnCount_ = cc->turnCount;
        }
    }

    // ---- the store on disk

    // After all that play, the store file must hold exactly what the game holds: nothing lost,
    // nothing half-written.
    void CheckStoreFile() {
        const std::string path = Prefs::FilePath();
        if (path.empty()) return;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            if (Prefs::HasKey(ToString(Data::Level))) Fail("the store file " + path + " cannot be read after the run");
            return;
        }
        std::stringstream text;
        text << in.rdbuf();
        PrefsEntries onDisk;
        std::string error;
        if (!DecodePrefs(text.str(), onDisk, error)) return Fail("the store file " + path + " is damaged after the run: " + error);
        for (const auto& [key, value] : onDisk) {
            bool same = Prefs::HasKey(key);
            if (const auto* i = std::get_if<std::int32_t>(&value))
                same = same && Prefs::GetInt(key, ~*i) == *i;
            else if (const auto* f = std::get_if<float>(&value))
                same = same && (std::isnan(*f) ? std::isnan(Prefs::GetFloat(key, 0)) : Prefs::GetFloat(key, std::nanf("")) == *f);
            else
                same = same && Prefs::GetString(key, std::get<std::string>(value) + "~") == std::get<std::string>(value);
            if (!same) return Fail("the store file holds another \"" + key + "\" than the game after the run");
        }
        for (Data d : EnumMembers<Data>::values)
            if (Prefs::HasKey(ToString(d)) && !onDisk.count(ToString(d)))
                return Fail(std::string("the store file lost \"") + ToString(d) + "\" after the run");
    }

    // ---- limits and failures

    void StartClock() { clockGame_ = clockStill_ = 0; }

    // Game time since the clock started; frames with time standing still count apart, so a
    // paused game cannot hold the run forever either.
    bool WithinLimit(const std::string& what, bool soft = true) {
        if (Time::deltaTime() > 0) clockGame_ += Time::deltaTime();
        else clockStill_ += Time::unscaledDeltaTime();
        if (clockGame_ > kLimitSeconds || clockStill_ > kLimitSeconds) return Stuck(what, soft);
        return true;
    }

    // A failure of the level being played; a --keep-going run goes on with the next level.
    bool Stuck(const std::string& what, bool soft = true) {
        Fail(what, soft);
        // Going on: the next level of the range, on a freshly loaded "Main".
        return failure_.empty() ? Settled() : false;
    }

    // A soft failure (an error line, a stuck level) lets a --keep-going run go on; it is
    // counted by kind, its numbers left out.
    void Fail(const std::string& why, bool soft = false) {
        if (o_.keepGoing && soft) {
            std::string kind;
            for (char c : why)
                if (!(c >= '0' && c <= '9')) kind += c;
                else if (kind.empty() || kind.back() != '#') kind += '#';
            Seen& seen = census_[kind];
            if (seen.count++ == 0) seen = {1, taps_, GameController::Level, why};
            return;
        }
        if (!failure_.empty()) return;
        failure_ = why;
        failureState_ = StateJson(log_);
    }

    std::string Summary() const {
        char buf[800];
        std::snprintf(buf, sizeof buf,
                      "monkey: %ld taps (cars %ld of them %ld waiting in a queue, tap-layer colliders %ld, UI %ld, "
                      "screen %ld, car and space %ld, planned orders %ld, queue cars caught driving in %ld, orders "
                      "to other cars than a caught one %ld; %ld drags, %ld texts typed, %ld taps "
                      "to leave panels) over levels %d-%d, seed %llu: %ld levels played, %ld completed, %ld game "
                      "overs, %ld pauses, %ld settings panels, %ld orders, %ld cars parked; %ld frames, %.0f s of game "
                      "time; %s",
                      taps_, carTaps_, waitingTaps_, colliderTaps_, uiTaps_, screenTaps_, pairTaps_, plannedTaps_,
                      catches_, spentTaps_, drags_, typed_,
                      settleTaps_, o_.firstLevel,
                      o_.lastLevel, static_cast<unsigned long long>(o_.seed), levelsStarted_, completed_, gameOvers_,
                      pauses_, settings_, orders_, parked_, frames_, double(Time::time()),
                      Verdict().c_str());
        return buf;
    }

    std::string Verdict() const {
        if (!failure_.empty()) return "FAILED";
        if (census_.empty()) return "no crash, error or stuck level";
        long n = 0;
        for (const auto& [kind, seen] : census_) n += seen.count;
        return std::to_string(n) + " failures of " + std::to_string(census_.size()) + " kinds";
    }

    // ---- random numbers: one generator, mapped by hand so a seed means the same run on
    // every standard library.
    double Uniform01() { return double(rng_() >> 11) * (1.0 / 9007199254740992.0); }
    bool Chance(double p) { return Uniform01() < p; }
    int Uniform(int lo, int hi) { return lo + int(Uniform01() * double(hi - lo + 1)); }  // both ends
    float UniformF(float lo, float hi) { return lo + float(Uniform01()) * (hi - lo); }

    MonkeyOptions o_;
    std::mt19937_64 rng_;
    int listener_ = 0;
    uint64_t stateListener_ = 0;
    std::deque<std::string> log_;
    std::string failure_, failureState_;
    struct Seen {
        long count = 0, tap = 0;
        int level = 0;
        std::string message;
    };
    std::map<std::string, Seen> census_;  // --keep-going: failures by kind

    Phase phase_ = Phase::Boot;
    std::vector<long> share_;  // taps per level of the range
    size_t slot_ = 0;
    int slotLevel_ = 0;
    long slotTaps_ = 0;
    std::deque<Step> steps_;
    Vector2 pointer_{0, 0};
    Ref<LevelSpawner> previousSpawner_, settleSpawner_, seenSpawner_;
    long settleFrames_ = 0;
    float clockGame_ = 0, clockStill_ = 0;

    GameState lastState_ = GameState::Starting;
    Ref<CanvasController> lastCanvas_;
    int lastTurnCount_ = 0;
    long lastParked_ = 0;
    long frames_ = 0, taps_ = 0, carTaps_ = 0, waitingTaps_ = 0, colliderTaps_ = 0, uiTaps_ = 0, screenTaps_ = 0;
    long drags_ = 0, typed_ = 0, pairTaps_ = 0, plannedTaps_ = 0, catches_ = 0;
    bool plannedSlot_ = false, planning_ = false;
    int planWait_ = 0;
    std::vector<const Car*> seenComing_;  // called-in queue cars of this attempt the monkey has seen coming
    Ref<Car> leftAlone_;                  // a caught car left standing in another number's space
    long spentTaps_ = 0;
    bool pressed_ = false;                // the pointer is down
    struct Drive {
        const Car* car = nullptr;  // the car followed; none while it does not count as moving
        Vector3 from{0, 0, 0};     // where it was when last it had got somewhere
        float still = 0;           // game time since
    };
    std::vector<Drive> drives_;    // by index in the spawner's cars
    std::vector<Vector3> still_;   // with no move left: where the cars stood when last one got somewhere
    float stillFor_ = 0;           // game time since
    std::string stuckWhy_;
    long settleTaps_ = 0, levelsStarted_ = 0, completed_ = 0, gameOvers_ = 0, pauses_ = 0, settings_ = 0;
    long orders_ = 0, parked_ = 0;
};

}  // namespace

int RunMonkey(const MonkeyOptions& options) { return Monkey(options).Run(); }

}  // namespace pl::app
