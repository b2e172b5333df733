// The world: owns every scene object, runs the frame, loads scenes, builds templates.
//
// One frame, in order (RunFrame):
//   1. a scene load asked for during the last frame happens: every object not kept across
//      loads is destroyed, then the new scene's builder runs;
//   2. input is sampled;
//   3. first-frame hooks (Start) of behaviours that have had none, in creation order,
//      including behaviours created or activated while this step runs;
//   4. physics: the scaled frame time (capped at 1/3 s) fills an accumulator; for each whole
//      fixedDeltaTime: per-step hooks (FixedUpdate), the physics step with its trigger events,
//      then routines waiting for the next step; none with time scale 0;
//   5. per-frame hooks (Update);
//   6. routines waiting for a frame, a scaled or real wait that is over, or a condition;
//   7. late per-frame hooks (LateUpdate);
//   8. render, then the GUI pass (OnGUI);
//   9. routines waiting for the end of the frame;
//  10. objects marked for destruction (and delayed destructions that are due) go.
//
// Each hook pass walks a snapshot of the behaviours, so a behaviour created during a pass
// starts in the next one. A pass leaves out the behaviours whose class was seen to keep the
// hook's empty default (the calls it makes, and their order, are the same). Creation (Awake)
// and enabling (OnEnable) happen at once for an active object; inside a build scope (a scene
// builder or a template) they wait until the whole tree is built, so builders can wire
// references first.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/SceneObject.h"

namespace pl {

// A named object template: a builder that makes a fresh object tree and returns its root.
struct Template {
    std::string name;
    Function<SceneObject*()> build;
    explicit operator bool() const { return bool(build); }
};

class World {
public:
    static World& Get();

    // Runs one frame of `unscaledDt` real seconds (see the order above).
    void RunFrame(float unscaledDt);

    // Platform hooks for step 4 and 8; empty in a world without physics or a renderer.
    Function<void()> physicsStep;
    Function<void()> beforeUpdate;  // UI pointer routing, at the start of step 5
    Function<void()> render;
    Function<void()> guiBegin, guiEnd;  // around the OnGUI pass

    // Scenes are builders registered by name.
    void RegisterScene(const std::string& name, Function<void()> builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    // Loads at the start of the next frame; the last request of a frame wins.
    void LoadScene(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }

    // Named resources ("Main/Bot", "Shop/House1") are templates.
    void RegisterTemplate(const std::string& name, Function<SceneObject*()> builder);
    Template LoadTemplate(const std::string& name) const;  // empty if unknown
    // Every template whose name lies in the folder ("Shop" finds "Shop/A", "Shop/B"), by name.
    std::vector<Template> LoadAllTemplates(const std::string& folder) const;

    // Builds a template inside a build scope, then places the root.
    SceneObject* Instantiate(const Template& t, Transform* parent = nullptr);
    SceneObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                             Transform* parent = nullptr);

    // Nesting scope: while open, Awake/OnEnable of new components wait until it closes.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // Find by type: behaviours of active objects, in creation order.
    template <class T> T* FindObjectOfType() const;
    template <class T> std::vector<T*> FindObjectsOfType() const;
    const std::vector<SceneObject*>& objects() const { return objectOrder_; }

    // Calls OnApplicationQuit on every behaviour (once); the platform then stops.
    void Quit();
    bool quitRequested() const { return quit_; }

    // Destroys everything (kept objects too) and resets time and input: a clean slate for tests.
    void Reset();

    // Number of running routines (for tests and diagnostics).
    size_t routineCount() const { return routines_.size(); }

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class Transform;

    struct RunningRoutine {
        uint64_t id;
        Ref<Behaviour> owner;
        co::coroutine_handle<> root;
        // The chain's state, owned by the root frame's promise, which lives as long as the entry
        // (a frame is destroyed only once its entry has left the list): a plain pointer keeps the
        // entry trivially copyable, so a prune moves the list along as plain memory.
        RoutineState* state = nullptr;
        bool running = false;
        bool stopped = false;
        uint64_t filedAt = 0;  // when it was last filed by its wait (FileWaiting)
    };
    static_assert(std::is_trivially_copyable_v<RunningRoutine>);
    struct DelayedDestroy {
        Ref<Object> target;
        float at;  // scaled time
        bool component;
    };

    World() = default;
    void AddObject(SceneObject* o);
    void RegisterBehaviour(Behaviour* b);
    void Activated(Behaviour* b);    // object became active in hierarchy or behaviour enabled
    void Deactivated(Behaviour* b);  // the reverse
    void DeliverPendingAwake();
    void DestroyNow(SceneObject* o);
    void DestroyComponentNow(Component* c);
    void QueueDestroy(SceneObject* o, float delay);
    void QueueDestroy(Component* c, float delay);
    void FlushDestroyed();
    void UnloadScene();

    RoutineId StartRoutine(Behaviour* owner, Routine r);
    void StopRoutine(uint64_t id);
    void StopRoutinesOf(const Behaviour* b);
    void ResumeRoutines(WaitKind phase);
    void Resume(RunningRoutine& r);
    void PruneRoutines();
    void FileWaiting(RunningRoutine& r);

    // The hooks of the passes, as bits of a class's mask of kept defaults.
    enum PassHook : uint8_t { kFixedUpdate, kUpdate, kLateUpdate, kOnGUI, kPassHooks };
    template <class F> void ForEachBehaviour(PassHook hook, F&& f);
    void RunStarts();
    void KeptDefault(const Behaviour* b, PassHook hook);  // the default of `hook` ran for b's class
    uint8_t KeptDefaults(const Behaviour* b) const;
    void DropKeptDefaults(PassHook hook);
    void PruneDead();

    std::vector<std::unique_ptr<SceneObject>> owned_;
    std::vector<SceneObject*> objectOrder_;
    std::vector<Ref<Behaviour>> behaviours_;  // creation order; dead entries pruned per frame
    std::vector<Ref<Behaviour>> snapshot_;
    // Per pass, behaviours_ without those whose class is known to keep the hook's default (the
    // same order); a class's mask of kept defaults stays for the process, as classes do.
    std::array<std::vector<Ref<Behaviour>>, kPassHooks> passLists_;
    std::unordered_map<std::type_index, uint8_t> keptDefaults_;
    uint8_t newlyKept_ = 0;  // hooks whose pass list holds behaviours of a class just noted
    bool deadEntries_ = false;  // an object or component was destroyed since the lists were pruned
    std::vector<Ref<Behaviour>> pendingAwake_;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<RunningRoutine> routines_;
    std::map<std::string, Function<void()>> scenes_;
    std::map<std::string, Function<SceneObject*()>> templates_;
    std::string activeScene_, pendingScene_;
    uint64_t nextCreationOrder_ = 1;
    uint64_t nextRoutineId_ = 1;
    int buildDepth_ = 0;
    bool quit_ = false;
    bool inRoutinePass_ = false;
    bool pruneDue_ = false;  // some routine may be stopped and suspended: PruneRoutines has work
    std::vector<co::coroutine_handle<>> finishedSpare_;  // PruneRoutines' buffer, kept for its capacity
    // The waiting routines' ids filed by what they wait for, so that a pass looks only at those
    // that may be due: a file may also hold ids of routines gone or waiting for something else
    // (a pass looks at them as every pass looked at every routine, and drops them).
    std::vector<uint64_t> waitStep_, waitFrame_, waitEnd_;  // next step; next frame or a condition; end of frame
    // Scaled and real waits by their end, in runs that each end in order (earliest first from
    // `head`): the waits of one length end in the order they were filed, so a routine files at
    // the back of the first run whose last wait ends no later than its own.
    struct TimeFile {
        struct Run {
            std::vector<std::pair<float, uint64_t>> ends;
            size_t head = 0;
        };
        std::vector<Run> runs;
    };
    TimeFile waitTime_, waitReal_;
    std::vector<uint64_t> due_;  // a pass's ids, kept for its capacity
    uint64_t filings_ = 0;
    // Objects destroyed when every routine was last seen to have its owner or to be stopped
    // (none seen yet: the largest value, which the count never reaches).
    uint64_t ownersSeenAt_ = ~uint64_t(0);
};

template <class F>
void World::ForEachBehaviour(PassHook hook, F&& f) {
    snapshot_ = passLists_[hook];
    for (const Ref<Behaviour>& r : snapshot_) {
        Behaviour* b = r.Get();
        if (b && b->started_ && b->isActiveAndEnabled()) f(b);
    }
    if (newlyKept_ & (1u << hook)) DropKeptDefaults(hook);
}

template <class T>
T* World::FindObjectOfType() const {
    for (const Ref<Behaviour>& r : behaviours_)
        if (T* t = detail::As<T>(r.Get()))
            if (t->gameObject()->activeInHierarchy() && !t->gameObject()->destroyQueued()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    for (const Ref<Behaviour>& r : behaviours_)
        if (T* t = detail::As<T>(r.Get()))
            if (t->gameObject()->activeInHierarchy() && !t->gameObject()->destroyQueued()) out.push_back(t);
    return out;
}

// Shortcuts.
inline SceneObject* Instantiate(const Template& t, Transform* parent = nullptr) {
    return World::Get().Instantiate(t, parent);
}
inline SceneObject* Instantiate(const Template& t, const Vector3& pos, const Quaternion& rot,
                                Transform* parent = nullptr) {
    return World::Get().Instantiate(t, pos, rot, parent);
}

}  // namespace pl
