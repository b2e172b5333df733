#include "engine/core/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Sort.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace pl {

World& World::Get() {
    static World w;
    return w;
}

// A game error in one hook is logged and the frame goes on, as players expect of a game.
template <class F>
static void Guarded(const char* hook, Behaviour* b, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(std::string(hook) + " of '" + b->gameObject()->name + "': " + e.what());
    } catch (...) {
        Log::Exception(std::string(hook) + " of '" + b->gameObject()->name + "': unknown exception");
    }
}

// ---------------------------------------------------------------------------------------------
// Objects and behaviours

void World::AddObject(SceneObject* o) {
    owned_.emplace_back(o);
    objectOrder_.push_back(o);
}

void World::RegisterBehaviour(Behaviour* b) {
    b->creationOrder_ = nextCreationOrder_++;
    behaviours_.push_back(b);
    const uint8_t kept = KeptDefaults(b);
    for (int h = 0; h < kPassHooks; ++h)
        if (!(kept & (1u << h))) passLists_[h].push_back(b);
    if (b->gameObject()->activeInHierarchy()) Activated(b);
}

void World::Activated(Behaviour* b) {
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(b);
        return;
    }
    if (!b->gameObject()->activeInHierarchy()) return;
    if (!b->awoken_) {
        b->awoken_ = true;
        Guarded("Awake", b, [&] { b->Awake(); });
    }
    // Awake may have disabled it, deactivated its object or destroyed it.
    if (b->enabled_ && !b->enableCalled_ && b->gameObject()->activeInHierarchy()) {
        b->enableCalled_ = true;
        Guarded("OnEnable", b, [&] { b->OnEnable(); });
        if (!b->started_) pendingStart_.push_back(b);
    }
}

void World::Deactivated(Behaviour* b) {
    if (!b->enableCalled_) return;
    b->enableCalled_ = false;
    Guarded("OnDisable", b, [&] { b->OnDisable(); });
}

void World::EndBuild() {
    if (buildDepth_ > 0) --buildDepth_;
    if (buildDepth_ == 0) DeliverPendingAwake();
}

void World::DeliverPendingAwake() {
    while (!pendingAwake_.empty()) {
        std::vector<Ref<Behaviour>> batch;
        batch.swap(pendingAwake_);
        pl::StableSort(batch, [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
            const Behaviour* x = a.Get();
            const Behaviour* y = b.Get();
            return (x ? x->creationOrder_ : 0) < (y ? y->creationOrder_ : 0);
        });
        for (const Ref<Behaviour>& r : batch)
            if (Behaviour* b = r.Get()) Activated(b);
    }
}

void World::RunStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Ref<Behaviour>> batch;
        batch.swap(pendingStart_);
        pl::StableSort(batch, [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
            const Behaviour* x = a.Get();
            const Behaviour* y = b.Get();
            return (x ? x->creationOrder_ : 0) < (y ? y->creationOrder_ : 0);
        });
        for (const Ref<Behaviour>& r : batch) {
            Behaviour* b = r.Get();
            if (!b || b->started_ || !b->isActiveAndEnabled() || b->gameObject()->destroyQueued()) continue;
            b->started_ = true;
            Guarded("Start", b, [&] { b->Start(); });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The passes' lists

void Behaviour::Update() { World::Get().KeptDefault(this, World::kUpdate); }
void Behaviour::LateUpdate() { World::Get().KeptDefault(this, World::kLateUpdate); }
void Behaviour::FixedUpdate() { World::Get().KeptDefault(this, World::kFixedUpdate); }
void Behaviour::OnGUI() { World::Get().KeptDefault(this, World::kOnGUI); }

void World::KeptDefault(const Behaviour* b, PassHook hook) {
    uint8_t& kept = keptDefaults_[std::type_index(typeid(*b))];
    if (kept & (1u << hook)) return;
    kept |= uint8_t(1u << hook);
    newlyKept_ |= uint8_t(1u << hook);
}

uint8_t World::KeptDefaults(const Behaviour* b) const {
    auto it = keptDefaults_.find(std::type_index(typeid(*b)));
    return it == keptDefaults_.end() ? 0 : it->second;
}

// After the pass: the behaviours of the classes just noted leave its list (their calls did
// nothing), and so do the destroyed ones (the pass skips them anyway).
void World::DropKeptDefaults(PassHook hook) {
    newlyKept_ &= uint8_t(~(1u << hook));
    std::erase_if(passLists_[hook], [&](const Ref<Behaviour>& r) {
        const Behaviour* b = r.Get();
        return !b || (KeptDefaults(b) & (1u << hook));
    });
}

void World::PruneDead() {
    // Only a destruction leaves dead entries: most frames have none to look for.
    if (!deadEntries_) return;
    deadEntries_ = false;
    auto dead = [](const Ref<Behaviour>& r) { return !r; };
    std::erase_if(behaviours_, dead);
    for (auto& list : passLists_) std::erase_if(list, dead);
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::QueueDestroy(SceneObject* o, float delay) {
    if (delay > 0) {
        delayed_.push_back({Ref<Object>(o), Time::time() + delay, false});
        return;
    }
    if (o->destroyQueued_) return;
    o->destroyQueued_ = true;
    destroyQueue_.push_back(o);
}

void World::QueueDestroy(Component* c, float delay) {
    if (delay > 0) {
        delayed_.push_back({Ref<Object>(c), Time::time() + delay, true});
        return;
    }
    if (c->destroyQueued_) return;
    c->destroyQueued_ = true;
    componentDestroyQueue_.push_back(c);
}

static void CollectSubtree(SceneObject* o, std::vector<SceneObject*>& out) {
    out.push_back(o);
    for (Transform* ch : o->transform()->children()) CollectSubtree(ch->gameObject(), out);
}

void World::DestroyNow(SceneObject* root) {
    deadEntries_ = true;
    std::vector<SceneObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<Ref<SceneObject>> refs(subtree.begin(), subtree.end());
    // Disable and stop everything first, then the destroyed hooks: by then no routine of the
    // tree runs and no sibling is half torn down.
    for (const Ref<SceneObject>& r : refs) {
        SceneObject* o = r.Get();
        if (!o) continue;
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) {
                Deactivated(b);
                StopRoutinesOf(b);
            }
    }
    for (const Ref<SceneObject>& r : refs) {
        SceneObject* o = r.Get();
        if (!o) continue;
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) {
                StopRoutinesOf(b);  // OnDestroy of a sibling may have started one
                if (b->awoken_) Guarded("OnDestroy", b, [&] { b->OnDestroy(); });
            }
    }
    if (!refs.front()) return;  // a hook destroyed the root already
    if (Transform* p = root->transform()->parent()) {
        auto& c = p->children_;
        c.erase(std::remove(c.begin(), c.end(), root->transform()), c.end());
        root->transform()->SetParentLink(nullptr);
    }
    std::vector<SceneObject*> dead;
    for (const Ref<SceneObject>& r : refs)
        if (SceneObject* o = r.Get()) dead.push_back(o);
    auto isDead = [&](SceneObject* o) { return std::find(dead.begin(), dead.end(), o) != dead.end(); };
    objectOrder_.erase(std::remove_if(objectOrder_.begin(), objectOrder_.end(), isDead), objectOrder_.end());
    // Children before parents, so no destructor sees a freed parent.
    for (auto it = dead.rbegin(); it != dead.rend(); ++it) {
        auto pos = std::find_if(owned_.begin(), owned_.end(), [&](const auto& u) { return u.get() == *it; });
        if (pos != owned_.end()) owned_.erase(pos);
    }
}

void World::DestroyComponentNow(Component* c) {
    deadEntries_ = true;
    Ref<Component> ref(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        Deactivated(b);
        StopRoutinesOf(b);
        if (b->awoken_) Guarded("OnDestroy", b, [&] { b->OnDestroy(); });
        StopRoutinesOf(b);
    }
    if (!ref) return;
    auto& v = c->owner_->components_;
    auto pos = std::find_if(v.begin(), v.end(), [&](const auto& u) { return u.get() == c; });
    if (pos != v.end()) v.erase(pos);
}

void World::FlushDestroyed() {
    if (!delayed_.empty()) {
        const float now = Time::time();
        for (size_t i = 0; i < delayed_.size();) {
            DelayedDestroy d = delayed_[i];
            if (!d.target || d.at <= now) {
                delayed_.erase(delayed_.begin() + long(i));
                if (Object* o = d.target.Get()) {
                    if (d.component)
                        QueueDestroy(static_cast<Component*>(o), 0);
                    else
                        QueueDestroy(static_cast<SceneObject*>(o), 0);
                }
            } else {
                ++i;
            }
        }
    }
    // Destroyed hooks may queue more; drain until quiet.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<Ref<Component>> comps(componentDestroyQueue_.begin(), componentDestroyQueue_.end());
        componentDestroyQueue_.clear();
        for (const Ref<Component>& r : comps)
            if (Component* c = r.Get()) DestroyComponentNow(c);
        std::vector<Ref<SceneObject>> objs(destroyQueue_.begin(), destroyQueue_.end());
        destroyQueue_.clear();
        for (const Ref<SceneObject>& r : objs)
            if (SceneObject* o = r.Get()) DestroyNow(o);
    }
    PruneDead();
}

// ---------------------------------------------------------------------------------------------
// Scenes and templates

void World::RegisterScene(const std::string& name, Function<void()> builder) { scenes_[name] = std::move(builder); }

void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    pendingScene_ = name;
}

void World::UnloadScene() {
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* o : objectOrder_)
        if (!o->transform()->parent() && !o->keep_) roots.emplace_back(o);
    for (const Ref<SceneObject>& r : roots)
        if (SceneObject* o = r.Get()) DestroyNow(o);
    std::erase_if(destroyQueue_, [&](SceneObject* o) {
        return std::none_of(objectOrder_.begin(), objectOrder_.end(), [&](SceneObject* x) { return x == o; });
    });
    PruneDead();
}

void World::RegisterTemplate(const std::string& name, Function<SceneObject*()> builder) {
    templates_[name] = std::move(builder);
}

Template World::LoadTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) return {};
    return {name, it->second};
}

std::vector<Template> World::LoadAllTemplates(const std::string& folder) const {
    std::vector<Template> out;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const auto& [name, build] : templates_)
        if (name.compare(0, prefix.size(), prefix) == 0) out.push_back({name, build});
    return out;
}

SceneObject* World::Instantiate(const Template& t, Transform* parent) {
    if (!t) {
        Log::Error("Instantiate: the template is empty");
        return nullptr;
    }
    BeginBuild();
    SceneObject* root = nullptr;
    try {
        root = t.build();
    } catch (const std::exception& e) {
        Log::Exception("Instantiate '" + t.name + "': " + e.what());
    }
    if (root && parent) root->transform()->SetParent(parent, false);
    EndBuild();
    return root;
}

SceneObject* World::Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    BeginBuild();
    SceneObject* root = Instantiate(t, parent);
    if (root) root->transform()->SetPositionAndRotation(position, rotation);
    EndBuild();
    return root;
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineId World::StartRoutine(Behaviour* owner, Routine r) {
    if (!r.Valid()) return {};
    if (!owner->gameObject()->activeInHierarchy()) {
        Log::Warning("Routine couldn't be started because '" + owner->gameObject()->name + "' is inactive");
        return {};
    }
    Routine::Handle h = r.Release();
    RunningRoutine rr{nextRoutineId_++, owner, h, h.promise().state.get()};
    const uint64_t id = rr.id;
    routines_.push_back(std::move(rr));
    Resume(routines_.back());  // runs up to its first wait
    PruneRoutines();
    return {id};
}

void World::Resume(RunningRoutine& entry) {
    // Copy what we need: the routine may start others, which can move `entry` in the vector.
    const uint64_t id = entry.id;
    const size_t at = size_t(&entry - routines_.data());
    RoutineState* state = entry.state;
    co::coroutine_handle<> h = state->leaf ? state->leaf : entry.root;
    entry.running = true;
    state->wait = WaitKind::None;
    h.resume();
    // The list stays in id order (routines join at its end, pruning keeps the order), so the
    // entry is where it was unless a prune moved it, and then a binary search finds it.
    auto it = at < routines_.size() && routines_[at].id == id
                  ? routines_.begin() + long(at)
                  : std::lower_bound(routines_.begin(), routines_.end(), id,
                                     [](const RunningRoutine& r, uint64_t v) { return r.id < v; });
    if (it != routines_.end() && it->id == id) {
        it->running = false;
        if (state->done) it->stopped = true;
        if (it->stopped) pruneDue_ = true;
        FileWaiting(*it);
    }
}

// Files a routine by what its last resume left it waiting for; a stopped one is never resumed
// again, and one waiting for nothing (or for a time that is not a number) no pass resumes.
void World::FileWaiting(RunningRoutine& r) {
    if (r.stopped || r.running) return;
    const RoutineState& s = *r.state;
    r.filedAt = ++filings_;
    switch (s.wait) {
        case WaitKind::NextStep: waitStep_.push_back(r.id); break;
        case WaitKind::NextFrame:
        case WaitKind::Until: waitFrame_.push_back(r.id); break;
        case WaitKind::EndOfFrame: waitEnd_.push_back(r.id); break;
        case WaitKind::Seconds:
        case WaitKind::RealSeconds: {
            if (s.until != s.until) break;
            TimeFile& f = s.wait == WaitKind::Seconds ? waitTime_ : waitReal_;
            for (TimeFile::Run& run : f.runs)
                if (run.head == run.ends.size() || run.ends.back().first <= s.until) {
                    if (run.head == run.ends.size()) {
                        run.ends.clear();
                        run.head = 0;
                    }
                    run.ends.emplace_back(s.until, r.id);
                    return;
                }
            // A few runs serve the game's few lengths of wait; past them, into the last run in order.
            if (f.runs.size() < 16) {
                f.runs.emplace_back();
                f.runs.back().ends.emplace_back(s.until, r.id);
                return;
            }
            TimeFile::Run& last = f.runs.back();
            last.ends.insert(std::upper_bound(last.ends.begin() + long(last.head), last.ends.end(), s.until,
                                              [](float t, const std::pair<float, uint64_t>& e) { return t < e.first; }),
                             {s.until, r.id});
            break;
        }
        default: break;
    }
}

void World::StopRoutine(uint64_t id) {
    for (RunningRoutine& r : routines_)
        if (r.id == id) {
            r.stopped = true;
            pruneDue_ = true;
        }
    if (!inRoutinePass_) PruneRoutines();
}

void World::StopRoutinesOf(const Behaviour* b) {
    bool any = false;
    for (RunningRoutine& r : routines_)
        if (r.owner.Get() == b || !r.owner) {
            r.stopped = true;
            any = true;
        }
    if (any) pruneDue_ = true;
    if (any && !inRoutinePass_) PruneRoutines();
}

void World::PruneRoutines() {
    // Called after every routine start and every pass: most calls find nothing to do, which
    // pruneDue_ tells without a scan (it is set wherever a routine is stopped or a stopped one
    // suspends). A running frame (the caller's own chain) is destroyed once it has suspended
    // again.
    if (!pruneDue_) return;
    pruneDue_ = false;
    auto prunable = [](const RunningRoutine& r) { return r.stopped && !r.running; };
    for (;;) {
        // Routines that ran to their end hold nothing but their frames: they all leave the list
        // in one pass that keeps the others in order (many finish every frame), then their
        // frames go.
        std::vector<co::coroutine_handle<>> finished;
        finished.swap(finishedSpare_);  // a prune from inside a frame's release gets a fresh one
        finished.clear();
        size_t keep = 0;
        for (size_t i = 0; i < routines_.size(); ++i) {
            RunningRoutine& r = routines_[i];
            if (prunable(r) && r.state && r.state->done)
                finished.push_back(r.root);
            else if (keep++ != i)
                routines_[keep - 1] = std::move(r);
        }
        routines_.erase(routines_.begin() + long(keep), routines_.end());
        for (co::coroutine_handle<> h : finished) h.destroy();
        finished.clear();
        if (finished.capacity() > finishedSpare_.capacity()) finishedSpare_.swap(finished);
        // One stopped before its end goes on its own: its frame's release runs its locals'
        // destructors, which may stop other routines, so the scan starts over after it.
        const auto it = std::find_if(routines_.begin(), routines_.end(), prunable);
        if (it == routines_.end()) break;
        co::coroutine_handle<> root = it->root;
        routines_.erase(it);
        root.destroy();
    }
}

void World::ResumeRoutines(WaitKind phase) {
    // The ids of the routines that may be due in this pass, taken from their files, in list
    // (id) order; those not resumed are filed again after the pass.
    std::vector<uint64_t> due;
    due.swap(due_);  // a pass from inside a routine gets a list of its own
    due.clear();
    auto take = [&](std::vector<uint64_t>& file) {
        due.insert(due.end(), file.begin(), file.end());
        file.clear();
    };
    auto takeEnded = [&](TimeFile& f, float now) {
        for (TimeFile::Run& run : f.runs) {
            for (; run.head < run.ends.size() && run.ends[run.head].first <= now; ++run.head)
                due.push_back(run.ends[run.head].second);
            if (run.head > 64 && run.head * 2 > run.ends.size()) {
                run.ends.erase(run.ends.begin(), run.ends.begin() + long(run.head));
                run.head = 0;
            }
        }
    };
    switch (phase) {
        case WaitKind::NextFrame:
            take(waitFrame_);
            takeEnded(waitTime_, Time::time());
            takeEnded(waitReal_, Time::unscaledTime());
            break;
        case WaitKind::EndOfFrame: take(waitEnd_); break;
        case WaitKind::NextStep: take(waitStep_); break;
        default: break;
    }
    pl::Sort(due.begin(), due.end());
    due.erase(std::unique(due.begin(), due.end()), due.end());
    const uint64_t filedBefore = filings_, startedBefore = nextRoutineId_;
    auto byId = [](const RunningRoutine& r, uint64_t v) { return r.id < v; };

    // The pass goes through the list in order, as far as its length at the start, and looks at
    // a routine as it reaches it. A routine that is not due is passed by unless its owner is
    // gone (it is stopped then); while no object was destroyed since every routine was last seen
    // to have its owner, none is, and the pass goes from one that may be due to the next, and
    // to every routine started during the pass.
    const size_t n = routines_.size();
    const bool outer = !inRoutinePass_;
    inRoutinePass_ = true;
    bool every = ownersSeenAt_ != detail::g_destroyedObjects;
    size_t c = 0;
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        if (!every && ownersSeenAt_ != detail::g_destroyedObjects) every = true;
        if (!every) {
            const uint64_t at = routines_[i].id;
            while (c < due.size() && due[c] < at) ++c;
            uint64_t want = std::max(at, startedBefore);
            if (c < due.size()) want = std::min(want, due[c]);
            if (want != at) {
                i = size_t(std::lower_bound(routines_.begin() + long(i), routines_.end(), want, byId) - routines_.begin());
                if (!(i < n && i < routines_.size())) break;
            }
        }
        RunningRoutine& r = routines_[i];
        if (r.stopped || r.running) continue;
        if (!r.owner) {
            r.stopped = true;
            pruneDue_ = true;
            continue;
        }
        const RoutineState& s = *r.state;
        bool ready = false;
        const bool laterFrame = s.suspendedFrame < Time::frameCount();
        switch (phase) {
            case WaitKind::NextFrame:
                ready = (s.wait == WaitKind::NextFrame && laterFrame) ||
                        (s.wait == WaitKind::Seconds && laterFrame && Time::time() >= s.until) ||
                        (s.wait == WaitKind::RealSeconds && laterFrame && Time::unscaledTime() >= s.until) ||
                        (s.wait == WaitKind::Until && laterFrame && s.predicate && s.predicate());
                break;
            case WaitKind::EndOfFrame: ready = s.wait == WaitKind::EndOfFrame; break;
            case WaitKind::NextStep: ready = s.wait == WaitKind::NextStep && s.suspendedStep < Time::stepCount(); break;
            default: break;
        }
        if (ready) Resume(routines_[i]);
    }
    // The ones taken and not resumed go back to their files (a resumed one was filed as it
    // suspended; the ids of routines gone are dropped).
    for (uint64_t id : due) {
        const auto it = std::lower_bound(routines_.begin(), routines_.end(), id, byId);
        if (it != routines_.end() && it->id == id && it->filedAt <= filedBefore) FileWaiting(*it);
    }
    if (every) {
        bool seen = true;
        for (const RunningRoutine& r : routines_)
            if (!r.stopped && !r.owner) seen = false;
        ownersSeenAt_ = seen ? detail::g_destroyedObjects : ~uint64_t(0);
    }
    due.clear();
    if (due.capacity() > due_.capacity()) due_.swap(due);
    if (outer) {
        inRoutinePass_ = false;
        PruneRoutines();
    }
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::RunFrame(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    ++Time::frameCount_;
    Time::unscaledDelta_ = unscaledDt;
    Time::unscaledTime_ += unscaledDt;
    Time::delta_ = std::min(unscaledDt, Time::maxDelta_) * Time::timeScale_;
    Time::time_ += Time::delta_;

    // 1. scene load
    if (!pendingScene_.empty()) {
        const std::string name = pendingScene_;
        pendingScene_.clear();
        UnloadScene();
        activeScene_ = name;
        BeginBuild();
        try {
            scenes_[name]();
        } catch (const std::exception& e) {
            Log::Exception("Building scene '" + name + "': " + e.what());
        }
        EndBuild();
    }
    // 2. input
    Input::SampleFrame();
    // 3. first-frame hooks
    RunStarts();
    // 4. physics steps
    Time::accumulator_ += Time::delta_;
    while (Time::timeScale_ > 0 && Time::accumulator_ + 1e-5f >= Time::fixedDelta_) {
        Time::accumulator_ -= Time::fixedDelta_;
        Time::inFixedStep_ = true;
        Time::fixedTime_ += Time::fixedDelta_;
        ForEachBehaviour(kFixedUpdate, [](Behaviour* b) { Guarded("FixedUpdate", b, [&] { b->FixedUpdate(); }); });
        if (physicsStep) physicsStep();
        ++Time::stepCount_;
        ResumeRoutines(WaitKind::NextStep);
        Time::inFixedStep_ = false;
    }
    if (Time::accumulator_ < 0) Time::accumulator_ = 0;
    // 5. per-frame hooks (the UI's pointer routing runs first, as a hook of its own)
    if (beforeUpdate) beforeUpdate();
    ForEachBehaviour(kUpdate, [](Behaviour* b) { Guarded("Update", b, [&] { b->Update(); }); });
    // 6. routines
    ResumeRoutines(WaitKind::NextFrame);
    // 7. late per-frame hooks
    ForEachBehaviour(kLateUpdate, [](Behaviour* b) { Guarded("LateUpdate", b, [&] { b->LateUpdate(); }); });
    // 8. render and GUI pass
    if (render) render();
    if (guiBegin) guiBegin();
    ForEachBehaviour(kOnGUI, [](Behaviour* b) { Guarded("OnGUI", b, [&] { b->OnGUI(); }); });
    if (guiEnd) guiEnd();
    // 9. end-of-frame routines
    ResumeRoutines(WaitKind::EndOfFrame);
    // 10. destruction
    FlushDestroyed();
}

void World::Quit() {
    if (quit_) return;
    quit_ = true;
    // A copy of its own: Quit may be asked from inside a pass, which walks snapshot_.
    const std::vector<Ref<Behaviour>> all = behaviours_;
    for (const Ref<Behaviour>& r : all)
        if (Behaviour* b = r.Get())
            if (b->isActiveAndEnabled()) Guarded("OnApplicationQuit", b, [&] { b->OnApplicationQuit(); });
}

void World::Reset() {
    for (SceneObject* o : objectOrder_) o->keep_ = false;
    pendingScene_.clear();
    UnloadScene();
    for (RunningRoutine& r : routines_) r.stopped = true;
    pruneDue_ = true;
    inRoutinePass_ = false;
    PruneRoutines();
    for (auto* file : {&waitStep_, &waitFrame_, &waitEnd_}) file->clear();
    waitTime_ = {};
    waitReal_ = {};
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayed_.clear();
    pendingAwake_.clear();
    pendingStart_.clear();
    behaviours_.clear();
    for (auto& list : passLists_) list.clear();
    newlyKept_ = 0;
    activeScene_.clear();
    buildDepth_ = 0;
    quit_ = false;
    Time::Reset();
    Input::Reset();
    Log::ForgetUnshown();
}

void Time::Reset() {
    delta_ = unscaledDelta_ = time_ = unscaledTime_ = fixedTime_ = 0;
    timeScale_ = 1;
    fixedDelta_ = 0.02f;
    accumulator_ = 0;
    frameCount_ = 0;
    stepCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace pl
