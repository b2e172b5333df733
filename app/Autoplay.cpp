/*
 * Plays levels unattended in a headless run and checks each order against the live game.
 * AfterFrame is a state machine: it waits for a new spawner, lets the level settle, then
 * alternates between Act, which taps out one order over four calls, and WaitIdle, which waits for
 * rest and compares the cars with the cells the plan expects. The end of a level arrives
 * separately, as flags that the game state listener sets and the next AfterFrame reads. Failures
 * during the run go through Fail, which stops it at the first one.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Scripts/Main/Car.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/Level.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/UI/CanvasController.h"
#include "Scripts/Main/PlanBoard.h"
#include "Scripts/Main/Planner.h"
#include "app/Runner.h"
#include "content/LevelFile.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"

namespace pl::app {

namespace {

constexpr float kSettleSeconds = 0.3f;  // after the cars are set: the queue is ordered, contact locks are off
constexpr float kOrderSeconds = 60;     // the longest an order may take to come to rest
constexpr float kLevelSeconds = 900;    // the longest a level may take
constexpr float kSetUpSeconds = 60;     // the longest "Main" may take to set up a level

// The board as the planner sees it, read off the live scene.
using plan::BoardPhase;
using plan::LiveBoard;
using plan::Phase;
using plan::QueuePhase;
using plan::ReadBoard;

// One row of the levels table.
struct LevelRow {
    int level = 0;
    int columns = 0, rows = 0;
    int cars = 0, queue = 0, obstacles = 0;
    int budget = 0;
    // The cars of both phases plus their moves aside; 0 when either phase has no plan.
    int minimum = 0;
    // True only if the searches for the board and for the queue both proved their result.
    bool exact = true;
    int blocked = 0;
    long nodes = 0;        // states the planner expanded for the minimum
    plan::Traps traps;     // the first orders after which the budget no longer suffices
};

std::string TrapRatio(const plan::Traps& t) {
    // Without orders the ratio is 0, which avoids a division by zero. With 3 traps in 8 orders,
    // 37.5 is rounded to 38 %.
    const int percent = t.orders > 0 ? int(std::lround(100.0 * t.traps / t.orders)) : 0;
    return std::to_string(percent) + " % (" + std::to_string(t.traps) + "/" + std::to_string(t.orders) + ")" +
           (t.exact ? "" : " (undecided orders counted as no trap)");
}

std::string Table(const std::vector<LevelRow>& rows) {
    std::string t =
        "| level | board | cars | queue cars | obstacles | budget | minimum moves | spare moves | blocked at start | "
        "search effort (states) | trap ratio |\n"
        "|---:|:---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const LevelRow& r : rows) {
        t += "| " + std::to_string(r.level) + " | " + std::to_string(r.columns) + " × " + std::to_string(r.rows) + " | " +
             std::to_string(r.cars) + " | " + std::to_string(r.queue) + " | " + std::to_string(r.obstacles) + " | " +
             std::to_string(r.budget) + " | " + std::to_string(r.minimum) + (r.exact ? "" : " (best found)") + " | " +
             std::to_string(r.budget - r.minimum) + " | " + std::to_string(r.blocked) + " | " + std::to_string(r.nodes) +
             " | " + TrapRatio(r.traps) + " |\n";
    }
    return t;
}

// ---------------------------------------------------------------------------------------------
// the player

class Autoplay {
public:
    // Both listeners capture this, so the object has to stay in place until the destructor removes
    // them.
    explicit Autoplay(const AutoplayOptions& o) : o_(o) {
        // The listener only raises a flag; AfterFrame turns it into a failure, outside the logging
        // call.
        listener_ = Log::AddListener([this](LogKind kind, const std::string&) {
            if (kind == LogKind::Exception) exceptionSeen_ = true;
        });
        stateHandle_ = GameController::OnGameStateChange.Subscribe([this](GameState s) { OnState(s); });
        // Levels 3 to 7 make 5; without a valid range the run counts as one level.
        total_ = o.from > 0 && o.to >= o.from ? o.to - o.from + 1 : 1;
        level_ = std::max(o.from, 0);  // named by a failure before the first level is set up
    }
    ~Autoplay() {
        GameController::OnGameStateChange.Unsubscribe(stateHandle_);
        Log::RemoveListener(listener_);
    }

    // The result is 0 only when the completed levels reach total_. The table is written after a
    // failed run too, with the rows gathered so far.
    int Run() {
        RunOptions run;
        run.width = o_.width;
        run.height = o_.height;
        run.frames = -1;
        run.afterFrame = [this] { return AfterFrame(); };
        try {
            RunHeadless(run);
        } catch (const std::exception& e) {
            Fail(std::string("an exception left the frame: ") + e.what());
        }
        // Reached with finished_ unset when the loop ended by itself. After a caught exception
        // Fail has already set it, so only one failure is reported.
        if (!finished_) Fail("the game quit");
        std::printf("autoplay: %d/%d levels completed\n", completed_, total_);
        std::fflush(stdout);
        if (!o_.reportPath.empty()) {
            std::ofstream out(o_.reportPath, std::ios::binary);
            out << Table(rows_);
            if (!out) std::fprintf(stderr, "parkline: cannot write %s\n", Log::Echo(o_.reportPath, 200).c_str());
        }
        return completed_ == total_ ? 0 : 1;
    }

private:
    // WaitLevel leads to Settle, and BeginLevel normally leads on to Act. Act and WaitIdle then
    // alternate until the level ends and Completed goes back to WaitLevel.
    enum class Stage { WaitLevel, Settle, Act, WaitIdle };

    // -----------------------------------------------------------------------------------------
    // frames

    bool AfterFrame() {
        // False ends the run and true continues it; the stage handlers, Fail and Finish pass their
        // answer back the same way.
        if (finished_) return false;
        if (exceptionSeen_) return Fail("an exception was logged inside the game");
        if (Time::deltaTime() > 0) {
            clock_ += Time::deltaTime();
            // The settling time is counted here as well, but BeginLevel sets the level clock back
            // to zero.
            if (stage_ != Stage::WaitLevel) levelClock_ += Time::deltaTime();
        } else {
            // Only the stage clock runs in such a frame, so the stage limits still expire while
            // the level limit stands still.
            clock_ += Time::unscaledDeltaTime();  // a paused game must not hang the run
        }
        // The end of a level is handled before the stage, so an order still being tapped out is
        // dropped. Completion is tested first and wins if both flags are set.
        if (levelOn_) {
            if (levelCompleted_) return Completed();
            if (levelLost_) return Fail(LostReason());
            if (levelClock_ > kLevelSeconds) return Fail("still playing after " + std::to_string(int(kLevelSeconds)) + " s");
        }
        switch (stage_) {
            case Stage::WaitLevel: return WaitLevel();
            case Stage::Settle:
                if (clock_ >= kSettleSeconds) return BeginLevel();
                return true;
            case Stage::Act: return Act();
            case Stage::WaitIdle: return WaitIdle();
        }
        return true;
    }

    static LevelSpawner* Spawner() { return World::Get().FindObjectOfType<LevelSpawner>(); }

    void Restart(Stage s) {
        stage_ = s;
        clock_ = 0;
    }

    bool WaitLevel() {
        if (CanvasController* cc = World::Get().FindObjectOfType<CanvasController>()) cc->PressNext();
        LevelSpawner* ls = Spawner();
        // A spawner that was already played is refused. Right after a completion the old scene can
        // still be loaded with its cars set, and it would otherwise be taken for the next level.
        if (World::Get().activeScene() == "Main" && ls && ls->isCarSet && !lastSpawner_.SameAs(Ref<LevelSpawner>(ls))) {
            lastSpawner_ = ls;
            Restart(Stage::Settle);
            return true;
        }
        if (clock_ > kSetUpSeconds) return Fail("\"Main\" did not set up a level within " + std::to_string(int(kSetUpSeconds)) + " s");
        return true;
    }

    // -----------------------------------------------------------------------------------------
    // a level

    bool BeginLevel() {
        // The game's own number replaces the one that the constructor or Completed put here
        // provisionally.
        level_ = GameController::Level;
        // From here on OnState records the end of the level, and AfterFrame applies the level time
        // limit.
        levelOn_ = true;
        levelCompleted_ = levelLost_ = false;
        levelClock_ = 0;
        const LevelSpawner* ls = Spawner();
        const Grid* grid = World::Get().FindObjectOfType<Grid>();
        const Level* lvl = ls ? ls->currentLevel.Get() : nullptr;
        if (!ls || !grid || !lvl) return Fail("the scene has no level");
        budget_ = lvl->turnC;
        // A level file the game refused is replaced by another level: that is not this level.
        if (level_ >= 1 && level_ <= content::kAuthoredLevelCount && ls->shownIndex() != level_ - 1)
            return Fail("the game shows level " + std::to_string(ls->shownIndex() + 1) + " instead (see the log)");

        const LiveBoard b = ReadBoard(*ls, *grid);
        if (!b.error.empty()) return Fail(b.error);
        Phase board = BoardPhase(*ls, b);
        Phase queue = QueuePhase(*ls, b);
        if (!board.error.empty()) return Fail(board.error);
        if (!queue.error.empty()) return Fail(queue.error);
        // The board's cars and the queue's cars are two separate searches over the same board; the
        // row below adds up their results.
        const plan::Result rb = plan::Solve(b.board, board.model);
        const plan::Result rq = plan::Solve(b.board, queue.model);

        LevelRow row;
        row.level = level_;
        row.columns = grid->x;
        row.rows = grid->z;
        row.cars = int(board.cars.size());
        row.queue = int(queue.cars.size());
        row.obstacles = b.obstacles;
        row.budget = budget_;
        // Each car costs one parking order and each move aside one more: 6 board cars, 2 queue
        // cars and 1 move aside make 9.
        row.minimum = int(board.cars.size() + queue.cars.size()) + rb.movesAside + rq.movesAside;
        row.exact = rb.exact && rq.exact;
        row.blocked = plan::BlockedCount(b.board, board.model);
        row.nodes = rb.nodes + rq.nodes;
        // The queue's orders come after the board's whatever the first order was: the board
        // gets what they leave of the budget.
        if (rb.solved && rq.solved)
            row.traps = plan::CountTraps(b.board, board.model, budget_ - int(queue.cars.size()) - rq.movesAside);
        if (!rb.solved || !rq.solved) {
            row.minimum = 0;
            row.exact = false;
        }
        // Stored before the checks for a missing plan, so that a level the planner cannot solve
        // still appears in the table.
        rows_.push_back(row);
        minimum_ = row.minimum;
        if (!rb.solved) {
            // The position goes to stderr, while Fail prints the short reason on stdout with the
            // level results.
            std::fprintf(stderr, "autoplay: level %d: no plan for %s\n", level_, Describe(board).c_str());
            return Fail("the planner found no way to park every car");
        }
        if (!rq.solved) return Fail("the planner found no way to park the queue cars");
        if (o_.hintsAfter >= 0) {
            plan::Result scramble;
            // The queue's orders are held back from the budget: with 12 moves and 3 queue orders
            // the board may use 9. An empty result, from a count of 0 or from no acceptable order,
            // goes straight to the hint.
            scramble.actions = Scramble(b.board, board.model, budget_ - int(rq.actions.size()));
            if (scramble.actions.empty()) return Hint();
            Take(board, scramble);
            return true;
        }
        // Only the board's plan is loaded. When its orders run out, Act calls Replan, which plans
        // for whatever cars BoardPhase reports by then.
        Take(board, rb);
        return true;
    }

    // Up to hintsAfter random orders, each one the planner says still leaves a win within
    // `moves` (the board's share of the budget).
    std::vector<plan::Action> Scramble(const plan::Board& board, std::vector<plan::Car> cars, int moves) {
        constexpr size_t kTries = 12;  // candidates weighed per order
        std::vector<plan::Action> out;
        // Each pass commits one order to cars and moves, so the next one is drawn and judged from
        // the position it leaves.
        for (int k = 0; k < o_.hintsAfter; ++k) {
            std::vector<plan::Action> orders = plan::FirstOrders(board, cars);
            // The generator lives as long as the player, so the draws of one level depend on those
            // made in the levels before it.
            std::shuffle(orders.begin(), orders.end(), rng_);
            bool took = false;
            // Every candidate weighed costs a complete Solve, which is why their number is capped.
            for (size_t i = 0; i < orders.size() && i < kTries && !took; ++i) {
                std::vector<plan::Car> after = cars;
                const plan::Action& a = orders[i];
                // A parked car gets cell -1, the same mark that ReadCells and expected_ use.
                after[size_t(a.car)].cell = a.kind == plan::Action::Kind::Park ? -1 : a.cell;
                const plan::Result r = plan::Solve(board, after);
                // The candidate itself spends a move: with 9 moves left, the plan after it may
                // hold at most 8 orders.
                if (!r.solved || int(r.actions.size()) > moves - 1) continue;
                out.push_back(a);
                cars = std::move(after);
                --moves;
                took = true;
            }
            // If no weighed candidate leaves a win, the scramble ends early with the orders it
            // already has.
            if (!took) break;
        }
        return out;
    }

    // The game's hint from the board as it stands, taken as the next (and only) planned order.
    bool Hint() {
        const LevelSpawner* ls = Spawner();
        const Grid* grid = World::Get().FindObjectOfType<Grid>();
        const CanvasController* cc = World::Get().FindObjectOfType<CanvasController>();
        if (!ls || !grid || !cc) return Fail("the scene has no level");
        const LiveBoard b = ReadBoard(*ls, *grid);
        Phase p = BoardPhase(*ls, b);
        if (!b.error.empty() || !p.error.empty()) return Fail(!b.error.empty() ? b.error : p.error);
        if (p.cars.empty()) {
            Restart(Stage::WaitIdle);  // the completion (or the queue) is on its way
            return true;
        }
        const plan::Suggestion s = plan::NextOrder(*ls, *grid, cc->turnCount);
        if (!s.found) return Fail("the hint has no order (" + s.why + ")");
        // Act finds a car by its index in the phase. This check makes sure that the hint's index
        // means the same car in the phase read here.
        if (!p.cars[size_t(s.action.car)].SameAs(s.car)) return Fail("the hint names a car the board does not");
        // A plan of one order makes Act run out right after it, and Replan then comes back here
        // for the next hint.
        plan::Result one;
        one.actions = {s.action};
        Take(p, one);
        return true;
    }

    // Plans again from what the board shows.
    bool Replan() {
        // In hint mode a replan asks for one new hint; otherwise the whole remaining board is
        // solved again.
        if (o_.hintsAfter >= 0) return Hint();
        const LevelSpawner* ls = Spawner();
        const Grid* grid = World::Get().FindObjectOfType<Grid>();
        if (!ls || !grid) return Fail("the scene has no level");
        const LiveBoard b = ReadBoard(*ls, *grid);
        if (!b.error.empty()) return Fail(b.error);
        Phase p = BoardPhase(*ls, b);
        if (!p.error.empty()) return Fail(p.error);
        if (p.cars.empty()) {
            // Every car is placed; the completion (or the queue) is on its way.
            Restart(Stage::WaitIdle);
            return true;
        }
        // The search is not given the number of moves left; running out of them shows up as
        // GameOver in OnState.
        const plan::Result r = plan::Solve(b.board, p.model);
        if (!r.solved) return Fail("no plan parks the " + std::to_string(p.cars.size()) + " cars left");
        Take(p, r);
        return true;
    }

    // Replaces the whole plan. The car index of an action addresses both cars_ and expected_, so
    // the phase and the result must come from the same reading of the board. The expected cells
    // start as the present ones, and Act changes an entry when the game accepts an order for that
    // car.
    void Take(const Phase& p, const plan::Result& r) {
        cars_ = p.cars;
        expected_.clear();
        for (const plan::Car& c : p.model) expected_.push_back(c.cell);
        actions_.assign(r.actions.begin(), r.actions.end());
        next_ = 0;
        tap_ = 0;
        Restart(Stage::Act);
    }

    // The cell index of every planned car as the scene shows it; -1 once parked.
    std::vector<int> ReadCells() const {
        // The entries follow the order of cars_, so WaitIdle can compare the list with expected_
        // directly.
        std::vector<int> out;
        const LevelSpawner* ls = Spawner();
        const Grid* grid = World::Get().FindObjectOfType<Grid>();
        for (const Ref<Car>& ref : cars_) {
            const Car* c = ref.Get();
            if (!c || !grid) {
                // This value differs from the -1 of a parked car and from every cell index, so a
                // missing car is not mistaken for a parked one.
                out.push_back(-2);
                continue;
            }
            if (c->isPlaced) {
                out.push_back(-1);
                continue;
            }
            const Cell* cell = c->currentCell.Get();
            // Cells are numbered along z first: with a grid z of 8, the cell at x 2 and z 3 is 2 *
            // 8 + 3 = 19. Act looks up totalCells with the same numbering.
            out.push_back(cell && ls ? cell->x * grid->z + cell->z : -2);
        }
        return out;
    }

    // -----------------------------------------------------------------------------------------
    // orders: the car, then the cell, each a press for one frame and a release the next

    bool Act() {
        // No orders are left but the level has not ended, so the plan is renewed from the live
        // board.
        if (next_ >= actions_.size()) return Replan();
        const plan::Action& a = actions_[next_];
        Car* car = cars_[size_t(a.car)].Get();
        if (!car) return Fail("a planned car is gone");
        const Camera* cam = Camera::main();
        if (!cam) return Fail("the scene has no main camera");
        switch (tap_) {
            case 0:
                pointer_ = *ScreenPointOf(*car);  // the camera is there
                Input::SetPointer(true, pointer_);
                break;
            // The frame that has just run handled the press, so the selection can be checked in
            // the same call that lets go.
            case 1: {
                Input::SetPointer(false, pointer_);
                const GameController* gc = World::Get().FindObjectOfType<GameController>();
                if (!gc || gc->hoveringCar.Get() != car)
                    return Fail("the tap on the car on cell " + std::to_string(expected_[size_t(a.car)]) + " did not select it");
                break;
            }
            case 2: {
                const LevelSpawner* ls = Spawner();
                // The cast turns a negative index into a very large one, so the single comparison
                // rejects both ends of the range.
                const Cell* cell = ls && size_t(a.cell) < ls->totalCells.size() ? ls->totalCells[size_t(a.cell)].Get() : nullptr;
                if (!cell) return Fail("the board has no cell " + std::to_string(a.cell));
                pointer_ = *ScreenPointOf(*cell);
                Input::SetPointer(true, pointer_);
                break;
            }
            default: {
                Input::SetPointer(false, pointer_);
                // A car already in front of its space is on its final approach by now (Idle with
                // its way in allowed), or even parked.
                const bool taken = a.kind == plan::Action::Kind::Park
                                       ? car->movingState == CarMovingState::GoIn || car->isPlaced ||
                                             (car->movingState == CarMovingState::Idle && car->canGo)
                                       : car->movingState == CarMovingState::GoPath;
                if (!taken) return Fail("the tap on cell " + std::to_string(a.cell) + " gave no order (" + plan::Describe(a) + "; " + TapReport(car, a.cell) + ")");
                // The expected cell changes only after the game has taken the order, so a refused
                // tap never alters the picture of the board that WaitIdle compares.
                expected_[size_t(a.car)] = a.kind == plan::Action::Kind::Park ? -1 : a.cell;
                tap_ = 0;
                // The finished order is now at next_ - 1, which is where WaitIdle finds it for its
                // message.
                ++next_;
                Restart(Stage::WaitIdle);
                return true;
            }
        }
        // Only the first three steps get here; the fourth has returned after resetting the count
        // for the next order.
        ++tap_;
        return true;
    }

    // What a tap at a cell met, for the message of a tap that gave no order.
    std::string TapReport(const Car* car, int index) const {
        const LevelSpawner* ls = Spawner();
        const Cell* cell = ls && size_t(index) < ls->totalCells.size() ? ls->totalCells[size_t(index)].Get() : nullptr;
        std::string r = "the car has number " + std::to_string(car->lotId) + ", ";
        if (!cell) return r + "no such cell";
        r += "the cell " + std::string(cell->isParkingCell ? "is a parking cell numbered " + std::to_string(cell->colorId) : "is a road cell");
        if (cell->haveCar) r += ", holds a car";
        if (cell->isClicked) r += ", is claimed by another order";
        RaycastHit hit;
        const Camera* cam = Camera::main();
        // The ray goes through the last tapped point, which pointer_ still holds, and sees only
        // the Car and Cell layers. Its hit tells whether something other than the wanted cell was
        // in the way.
        if (cam && Physics::Raycast(cam->ScreenPointToRay(Vector3(pointer_.x, pointer_.y, 0)), hit, 100000.0f,
                                    LayerMask::GetMask({"Car", "Cell"})))
            r += ", the tap meets " + hit.transform->gameObject()->name + " (" + hit.transform->gameObject()->tag + ")";
        return r;
    }

    // At rest no car counts as moving or belongs to the queue, and a queue that has begun to enter
    // is empty. Without a spawner the answer is false, so WaitIdle keeps waiting until its limit.
    static bool Idle() {
        const LevelSpawner* ls = Spawner();
        if (!ls) return false;
        if (ls->queCarsEntered && !ls->queCars.empty()) return false;
        for (const Ref<Car>& c : ls->cars)
            if (c && (c->CountsAsMoving() || c->isQueCar)) return false;
        return true;
    }

    bool WaitIdle() {
        // About two frames must pass first, because a car that was just ordered may not count as
        // moving yet and the board would seem at rest.
        if (clock_ < 2.0f / 60.0f || !Idle()) {
            if (clock_ > kOrderSeconds) return Fail("cars still moving " + std::to_string(int(kOrderSeconds)) + " s after an order");
            return true;
        }
        // The board must stand as the plan said; if not, plan again from what it shows.
        if (next_ > 0 && next_ <= actions_.size() && ReadCells() != expected_) {
            std::fprintf(stderr, "autoplay: level %d: after \"%s\" the board differs from the plan; planning again\n", level_,
                         plan::Describe(actions_[next_ - 1]).c_str());
            return Replan();
        }
        // Act goes on with the next order. Once every car is parked it reaches Replan, which
        // returns to this stage, and the two repeat until the completion flag arrives.
        Restart(Stage::Act);
        return true;
    }

    // -----------------------------------------------------------------------------------------
    // the end of a level

    void OnState(GameState s) {
        // States announced between levels are ignored, so they cannot mark the next level as won
        // or lost.
        if (!levelOn_) return;
        if (s == GameState::LevelCompleted && !levelCompleted_) {
            levelCompleted_ = true;
            const CanvasController* cc = World::Get().FindObjectOfType<CanvasController>();
            // Read at the moment of completion; Completed subtracts it from the budget, so 12
            // moves with 3 left are reported as 9.
            movesLeft_ = cc ? cc->turnCount : 0;
        } else if (s == GameState::GameOver && !levelCompleted_) {
            levelLost_ = true;
        }
    }

    // Counts the unplaced cars in the spawner's list when AfterFrame notices the loss, not at the
    // moment of the GameOver event.
    std::string LostReason() const {
        const LevelSpawner* ls = Spawner();
        int left = 0;
        if (ls)
            for (const Ref<Car>& c : ls->cars)
                if (c && !c->isPlaced) ++left;
        return "out of moves with " + std::to_string(left) + (left == 1 ? " car" : " cars") + " left (budget " +
               std::to_string(budget_) + ", minimum " + std::to_string(minimum_) + ")";
    }

    bool Completed() {
        std::printf("level %d: completed in %d moves (budget %d, minimum %d)\n", level_, budget_ - movesLeft_, budget_, minimum_);
        std::fflush(stdout);
        ++completed_;
        levelOn_ = false;
        // A negative end of range means that only the stored level is played, so its completion
        // finishes the run.
        if (o_.to < 0 || level_ >= o_.to) return Finish();
        ++level_;  // the level the game stores next, until it shows its own number
        // The level can end between a press and its release; a pointer still held down would carry
        // over into the next level.
        Input::SetPointer(false, pointer_);
        Restart(Stage::WaitLevel);
        return true;
    }

    // Answers false in every case, so a caller can return it straight out of AfterFrame. A second
    // failure is ignored, which keeps the first reason as the reported one.
    bool Fail(const std::string& why) {
        if (finished_) return false;
        if (level_ > 0 || levelOn_) std::printf("level %d: FAILED (%s)\n", level_, why.c_str());
        else std::printf("autoplay: FAILED (%s)\n", why.c_str());
        std::fflush(stdout);
        return Finish();
    }

    // Clearing levelOn_ makes OnState ignore state changes that still arrive while the run shuts
    // down.
    bool Finish() {
        finished_ = true;
        levelOn_ = false;
        return false;
    }

    AutoplayOptions o_;
    // Seeded from o_, which must stay declared above it because members are initialised in
    // declaration order.
    std::mt19937_64 rng_{o_.seed};
    int listener_ = 0;
    uint64_t stateHandle_ = 0;
    bool exceptionSeen_ = false;
    bool finished_ = false;
    int completed_ = 0, total_ = 1;
    std::vector<LevelRow> rows_;

    Stage stage_ = Stage::WaitLevel;
    float clock_ = 0;  // game time since the stage began
    Ref<LevelSpawner> lastSpawner_;

    // the level being played
    bool levelOn_ = false, levelCompleted_ = false, levelLost_ = false;
    int level_ = 0, budget_ = 0, minimum_ = 0, movesLeft_ = 0;
    float levelClock_ = 0;
    std::vector<Ref<Car>> cars_;
    std::vector<int> expected_;
    std::vector<plan::Action> actions_;
    size_t next_ = 0;
    // Step within the current order, 0 to 3: press and release on the car, then press and release
    // on the cell.
    int tap_ = 0;
    Vector2 pointer_{0, 0};
};

}  // namespace

int RunAutoplay(const AutoplayOptions& options) { return Autoplay(options).Run(); }

}  // namespace pl::app
