#include "Scripts/Main/Planner.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include "engine/core/Sort.h"

namespace pl::plan {

void Board::Resize(int c, int r) {
    columns = c;
    rows = r;
    const size_t n = size_t(std::max(0, c * r));
    road.assign(n, true);
    below.assign(n, -1);
    turnIntoPark.assign(n, false);
}

std::string Describe(const Action& a) {
    return (a.kind == Action::Kind::Park ? "park car " : "move car ") + std::to_string(a.car) +
           (a.kind == Action::Kind::Park ? " into the space on cell " : " to cell ") + std::to_string(a.cell);
}

namespace {

constexpr int kMaxCells = 12 * 12;  // the largest board a level file may describe
using Cells = std::bitset<kMaxCells>;
using State = std::vector<int16_t>;  // per car: the cell it stands on, -1 once parked

struct StateHash {
    size_t operator()(const State& s) const {
        uint64_t h = 1469598103934665603ull;
        for (int16_t v : s) {
            h ^= uint16_t(v);
            h *= 1099511628211ull;
        }
        return size_t(h);
    }
};

// The free road cells of a state, cut into connected parts: the real wave from a car spreads
// through exactly the parts that touch its start cell.
struct Parts {
    std::vector<int> part;                  // per cell; -1: not a free road cell
    std::vector<std::vector<int>> members;  // per part, its cells
};

class Model {
public:
    Model(const Board& b, const std::vector<Car>& cars) : b_(b), cars_(cars) {
        const int n = b.cellCount();
        nb_.assign(size_t(n), {-1, -1, -1, -1});
        for (int i = 0; i < n; ++i) {
            const int col = i / b.rows, row = i % b.rows;
            auto& v = nb_[size_t(i)];
            if (row + 1 < b.rows) v[0] = i + 1;
            if (col + 1 < b.columns) v[1] = i + b.rows;
            if (row > 0) v[2] = i - 1;
            if (col > 0) v[3] = i - b.rows;
        }
    }

    const std::vector<Car>& cars() const { return cars_; }

    Cells Occupied(const State& s) const {
        Cells occ;
        for (int16_t p : s)
            if (p >= 0) occ.set(size_t(p));
        return occ;
    }

    bool Free(int cell, const Cells& occ) const { return b_.road[size_t(cell)] && !occ.test(size_t(cell)); }

    void Label(const Cells& occ, Parts& out) const {
        const int n = b_.cellCount();
        out.part.assign(size_t(n), -1);
        out.members.clear();
        std::vector<int> todo;
        for (int i = 0; i < n; ++i) {
            if (out.part[size_t(i)] >= 0 || !Free(i, occ)) continue;
            const int id = int(out.members.size());
            out.members.emplace_back();
            todo.assign(1, i);
            out.part[size_t(i)] = id;
            while (!todo.empty()) {
                const int c = todo.back();
                todo.pop_back();
                out.members[size_t(id)].push_back(c);
                for (int k : nb_[size_t(c)])
                    if (k >= 0 && out.part[size_t(k)] < 0 && Free(k, occ)) {
                        out.part[size_t(k)] = id;
                        todo.push_back(k);
                    }
            }
        }
    }

    // Where the waves of an order to `target` start for a car standing on `pos`.
    int WaveStart(int pos, int target) const {
        if (b_.turnIntoPark[size_t(pos)]) {
            const int front = b_.below[size_t(pos)];
            if (front >= 0 && front != b_.below[size_t(target)]) return front;
        }
        return pos;
    }

    // The parts the real wave from `start` spreads into (at most five).
    int Reach(int start, const Parts& parts, std::array<int, 5>& out) const {
        int n = 0;
        auto add = [&](int c) {
            if (c < 0) return;
            const int p = parts.part[size_t(c)];
            if (p < 0) return;
            for (int k = 0; k < n; ++k)
                if (out[size_t(k)] == p) return;
            out[size_t(n++)] = p;
        };
        add(start);
        for (int k : nb_[size_t(start)]) add(k);
        return n;
    }

    // Whether an order from a car on `pos` whose waves start at `start` reaches `cell`. Waves
    // that start in front of a turn-into-park cell need that cell free: the car drives
    // through it first.
    bool Reaches(int pos, int start, int cell, const Parts& parts) const {
        if (cell == start || parts.part[size_t(cell)] < 0) return false;
        if (start != pos && parts.part[size_t(start)] < 0) return false;
        std::array<int, 5> r{};
        const int n = Reach(start, parts, r);
        for (int k = 0; k < n; ++k)
            if (r[size_t(k)] == parts.part[size_t(cell)]) return true;
        return false;
    }

    bool CanPark(const State& s, size_t i, const Cells& occ, const Parts& parts) const {
        const Car& c = cars_[i];
        const int pos = s[i];
        if (pos < 0 || c.space < 0 || c.front < 0 || occ.test(size_t(c.space))) return false;
        if (c.outer >= 0 && occ.test(size_t(c.outer))) return false;
        if (pos == c.front) return true;
        return Reaches(pos, WaveStart(pos, c.space), c.front, parts);
    }

    // Parks whatever can park, until nothing more can.
    void Close(State& s, std::vector<Action>* out) const {
        Parts parts;
        for (bool any = true; any;) {
            any = false;
            Cells occ = Occupied(s);
            Label(occ, parts);
            for (size_t i = 0; i < s.size(); ++i) {
                // Labels go stale as cars leave: a cell freed in this pass counts as blocked
                // until the next one, which only delays a parking.
                if (!CanPark(s, i, occ, parts)) continue;
                occ.reset(size_t(s[i]));
                s[i] = -1;
                any = true;
                if (out) out->push_back({Action::Kind::Park, int(i), cars_[i].space});
            }
        }
    }

    // A car on a cell with no road cell around it (a parking cell among other parking cells,
    // where a random start may put it) can never drive off.
    bool WalledIn(int pos) const {
        for (int k : nb_[size_t(pos)])
            if (k >= 0 && b_.road[size_t(k)]) return false;
        const int front = b_.turnIntoPark[size_t(pos)] ? b_.below[size_t(pos)] : -1;
        return front < 0 || !b_.road[size_t(front)];
    }

    // Every move aside a state allows, blockers first (a car standing on another car's space
    // or front cell), targets that block nobody first.
    std::vector<Action> Moves(const State& s) const {
        const Cells occ = Occupied(s);
        Parts parts;
        Label(occ, parts);
        Cells wanted;  // the spaces and front cells of the cars still to park
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i] >= 0) {
                if (cars_[i].space >= 0) wanted.set(size_t(cars_[i].space));
                if (cars_[i].front >= 0) wanted.set(size_t(cars_[i].front));
            }
        std::vector<std::tuple<int, int, Action>> ranked;
        for (size_t i = 0; i < s.size(); ++i) {
            const int pos = s[i];
            if (pos < 0) continue;
            const int blocker = wanted.test(size_t(pos)) ? 0 : 1;
            std::array<int, 5> r{};
            int n = Reach(pos, parts, r);
            if (b_.turnIntoPark[size_t(pos)] && b_.below[size_t(pos)] >= 0) {
                std::array<int, 5> more{};
                const int m = Reach(b_.below[size_t(pos)], parts, more);
                for (int k = 0; k < m; ++k)
                    if (std::find(r.begin(), r.begin() + n, more[size_t(k)]) == r.begin() + n) {
                        if (n < 5) r[size_t(n++)] = more[size_t(k)];
                    }
            }
            for (int k = 0; k < n; ++k)
                for (int t : parts.members[size_t(r[size_t(k)])]) {
                    if (!Reaches(pos, WaveStart(pos, t), t, parts)) continue;
                    ranked.emplace_back(blocker, wanted.test(size_t(t)) ? 1 : 0, Action{Action::Kind::Move, int(i), t});
                }
        }
        pl::StableSort(ranked, [](const auto& a, const auto& b) {
            return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
        });
        std::vector<Action> out;
        out.reserve(ranked.size());
        for (auto& r : ranked) out.push_back(std::get<2>(r));
        return out;
    }

    // A lower bound on the moves aside still needed. Follow each waiting car to the car it
    // waits for (the one on its space, else the one on its front cell): on every cycle of
    // that graph the first car to leave cannot park, so it is moved aside. Cycles of a graph
    // with one edge per car share no car.
    int LowerBound(const State& s) const {
        std::vector<int> carOn(size_t(b_.cellCount()), -1);
        bool any = false;
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i] >= 0) {
                carOn[size_t(s[i])] = int(i);
                any = true;
            }
        if (!any) return 0;
        std::vector<int> next(s.size(), -1);
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] < 0) continue;
            const Car& c = cars_[i];
            int j = c.space >= 0 ? carOn[size_t(c.space)] : -1;
            if (j < 0 && c.outer >= 0) j = carOn[size_t(c.outer)];
            if (j < 0 && c.front >= 0 && c.front != s[i]) j = carOn[size_t(c.front)];
            next[i] = j;
        }
        int cycles = 0;
        std::vector<int> mark(s.size(), 0);  // 0 unseen, 1 on the current walk, 2 done
        for (size_t i = 0; i < s.size(); ++i) {
            int v = int(i);
            std::vector<int> walk;
            while (v >= 0 && mark[size_t(v)] == 0) {
                mark[size_t(v)] = 1;
                walk.push_back(v);
                v = next[size_t(v)];
            }
            if (v >= 0 && mark[size_t(v)] == 1) ++cycles;
            for (int w : walk) mark[size_t(w)] = 2;
        }
        return std::max(cycles, 1);
    }

private:
    const Board& b_;
    const std::vector<Car>& cars_;
    std::vector<std::array<int, 4>> nb_;
};

// Iterative deepening on the number of moves aside. The table keeps, per state, the most moves
// it was searched with and failed; a state met again with no more is skipped.
class Deepening {
public:
    Deepening(const Model& m, long budget) : m_(m), budget_(budget) {}

    bool Run(const State& start, int maxDepth, std::vector<Action>& plan) {
        for (int depth = m_.LowerBound(start); depth <= maxDepth; ++depth) {
            path_.clear();
            if (Dfs(start, depth)) {
                plan.insert(plan.end(), path_.begin(), path_.end());
                return true;
            }
            if (aborted_) return false;
        }
        return false;
    }

    bool aborted() const { return aborted_; }
    long nodes() const { return nodes_; }

private:
    bool Dfs(const State& s, int left) {
        if (std::all_of(s.begin(), s.end(), [](int16_t p) { return p < 0; })) return true;
        if (left <= 0 || m_.LowerBound(s) > left) return false;
        auto [it, fresh] = tried_.try_emplace(s, left);
        if (!fresh) {
            if (it->second >= left) return false;
            it->second = left;
        }
        if (++nodes_ > budget_) {
            aborted_ = true;
            return false;
        }
        for (const Action& a : m_.Moves(s)) {
            State child = s;
            child[size_t(a.car)] = int16_t(a.cell);
            const size_t mark = path_.size();
            path_.push_back(a);
            m_.Close(child, &path_);
            if (Dfs(child, left - 1)) return true;
            if (aborted_) return false;
            path_.resize(mark);
        }
        return false;
    }

    const Model& m_;
    long budget_;
    long nodes_ = 0;
    bool aborted_ = false;
    std::vector<Action> path_;
    std::unordered_map<State, int, StateHash> tried_;
};

// The fallback for boards too big to search out: keep the most promising states of each step
// (fewest cars left, then the lowest bound), never revisiting one.
bool Beam(const Model& m, const State& start, const Limits& limits, std::vector<Action>& plan, long& nodes) {
    struct Entry {
        State s;
        std::vector<Action> actions;
        int left, bound;
    };
    auto carsLeft = [](const State& s) { return int(std::count_if(s.begin(), s.end(), [](int16_t p) { return p >= 0; })); };
    std::vector<Entry> layer{{start, {}, carsLeft(start), m.LowerBound(start)}};
    std::unordered_set<State, StateHash> seen{start};
    for (int step = 0; step < limits.maxMovesAside * 2 && !layer.empty(); ++step) {
        std::vector<Entry> next;
        for (const Entry& e : layer) {
            ++nodes;
            for (const Action& a : m.Moves(e.s)) {
                State child = e.s;
                child[size_t(a.car)] = int16_t(a.cell);
                std::vector<Action> actions = e.actions;
                actions.push_back(a);
                m.Close(child, &actions);
                const int left = carsLeft(child);
                if (left == 0) {
                    plan.insert(plan.end(), actions.begin(), actions.end());
                    return true;
                }
                if (!seen.insert(child).second) continue;
                next.push_back({std::move(child), std::move(actions), left, m.LowerBound(child)});
            }
        }
        pl::StableSort(next, [](const Entry& a, const Entry& b) {
            return std::tie(a.left, a.bound) < std::tie(b.left, b.bound);
        });
        if (next.size() > size_t(limits.beamWidth)) next.resize(size_t(limits.beamWidth));
        layer = std::move(next);
    }
    return false;
}

}  // namespace

Result Solve(const Board& board, const std::vector<Car>& cars, const Limits& limits) {
    Result r;
    const Model m(board, cars);
    State start(cars.size(), -1);
    for (size_t i = 0; i < cars.size(); ++i) start[i] = int16_t(cars[i].cell);
    m.Close(start, &r.actions);
    // A car walled in where it stands keeps its own space, or the one it stands on, from ever
    // being filled: no search can help.
    for (int16_t p : start)
        if (p >= 0 && m.WalledIn(p)) {
            r.actions.clear();
            return r;
        }

    Deepening exact(m, limits.nodes);
    std::vector<Action> rest;
    if (exact.Run(start, limits.maxMovesAside, rest)) {
        r.solved = true;
        r.exact = true;
    } else if (exact.aborted()) {
        r.solved = Beam(m, start, limits, rest, r.nodes);
    }
    r.nodes += exact.nodes();
    if (r.solved) {
        r.actions.insert(r.actions.end(), rest.begin(), rest.end());
        r.movesAside = int(std::count_if(r.actions.begin(), r.actions.end(),
                                         [](const Action& a) { return a.kind == Action::Kind::Move; }));
    } else {
        r.actions.clear();
    }
    return r;
}

namespace {

State StartOf(const std::vector<Car>& cars) {
    State s(cars.size(), -1);
    for (size_t i = 0; i < cars.size(); ++i) s[i] = int16_t(cars[i].cell);
    return s;
}

// The cars of a state that can be ordered into their space at once.
std::vector<size_t> Parkable(const Model& m, const State& s) {
    const Cells occ = m.Occupied(s);
    Parts parts;
    m.Label(occ, parts);
    std::vector<size_t> out;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] >= 0 && m.CanPark(s, i, occ, parts)) out.push_back(i);
    return out;
}

}  // namespace

int BlockedCount(const Board& board, const std::vector<Car>& cars) {
    const Model m(board, cars);
    const State s = StartOf(cars);
    const int onBoard = int(std::count_if(s.begin(), s.end(), [](int16_t p) { return p >= 0; }));
    return onBoard - int(Parkable(m, s).size());
}

std::vector<Action> FirstOrders(const Board& board, const std::vector<Car>& cars) {
    const Model m(board, cars);
    const State s = StartOf(cars);
    std::vector<Action> out;
    for (size_t i : Parkable(m, s)) out.push_back({Action::Kind::Park, int(i), cars[i].space});
    const std::vector<Action> moves = m.Moves(s);
    out.insert(out.end(), moves.begin(), moves.end());
    return out;
}

Traps CountTraps(const Board& board, const std::vector<Car>& cars, int orders, const Limits& limits) {
    Traps t;
    const Model m(board, cars);
    const State start = StartOf(cars);
    for (const Action& a : FirstOrders(board, cars)) {
        ++t.orders;
        State s = start;
        s[size_t(a.car)] = a.kind == Action::Kind::Park ? int16_t(-1) : int16_t(a.cell);
        // Parking whatever can park costs one order a car and never spoils a plan; what is
        // left over for moves aside decides.
        m.Close(s, nullptr);
        const int carsLeft = int(std::count_if(start.begin(), start.end(), [](int16_t p) { return p >= 0; })) -
                             (a.kind == Action::Kind::Park ? 1 : 0);
        const int aside = orders - 1 - carsLeft;
        bool walled = false;
        for (int16_t p : s) walled = walled || (p >= 0 && m.WalledIn(p));
        if (aside < 0 || walled) {
            ++t.traps;
            continue;
        }
        Deepening d(m, limits.nodes);
        std::vector<Action> plan;
        const bool fits = d.Run(s, aside, plan);
        t.nodes += d.nodes();
        if (d.aborted()) t.exact = false;
        else if (!fits) ++t.traps;
    }
    return t;
}

}  // namespace pl::plan
