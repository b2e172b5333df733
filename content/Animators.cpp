#include "content/Animators.h"

#include <cstdint>

#include "engine/render/Animator.h"

namespace pl::content {

namespace {

// The controllers as rows one loop registers: a controller names its states and transitions
// as ranges of the tables below. Every transition has one condition.
enum class Clip : uint8_t { Still, ScalePunch, SwingOpen, Bob, Tap, Pulse, Shake };

struct StateRow {
    const char* name;
    Clip clip;
    float a, b;        // the clip's two settings where it takes them
    const char* next;  // "": stay
};

struct TransitionRow {
    const char* from;  // "": from any state
    const char* to;
    const char* parameter;
    bool value, toSelf;
};

struct ControllerRow {
    const char* name;
    const char* defaultState;
    const char* parameter;  // the one parameter, or null
    AnimParamType type;
    uint8_t firstState, states, firstTransition, transitions;
};

constexpr StateRow kStates[] = {
    {"Idle", Clip::Still, 0, 0, ""},  // MoveCounter
    {"TurnMinus", Clip::ScalePunch, 0.35f, 0.3f, "Idle"},
    {"Closed", Clip::Still, 0, 0, ""},  // Gate
    {"Open", Clip::SwingOpen, 0, 0, "Closed"},
    {"Idle", Clip::Still, 0, 0, ""},  // Driver
    {"Walk", Clip::Bob, 0, 0, ""},
    {"Idle", Clip::Pulse, 0.06f, 1.2f, ""},  // TutorialHand
    {"Click", Clip::Tap, 0, 0, ""},
    {"StageNone", Clip::Still, 0, 0, ""},  // Stage
    {"StageSelected", Clip::Pulse, 0.15f, 0.9f, ""},
    {"StageDone", Clip::ScalePunch, 0.25f, 0.3f, ""},
    {"Idle", Clip::Shake, 0, 0, ""},  // Car
};

constexpr TransitionRow kTransitions[] = {
    {"", "TurnMinus", "TurnMinus", true, true},  // MoveCounter
    {"", "Open", "Open", true, false},           // Gate
    {"Idle", "Walk", "Walk", true, false},       // Driver
    {"Walk", "Idle", "Walk", false, false},
    {"Idle", "Click", "isClick", true, false},  // TutorialHand
    {"Click", "Idle", "isClick", false, false},
};

constexpr ControllerRow kControllers[] = {
    // The move counter punches once per spent move, also when moves are spent quickly.
    {"MoveCounter", "Idle", "TurnMinus", AnimParamType::Trigger, 0, 2, 0, 1},
    // The entrance gate swings its barrier up about its z axis and back down.
    {"Gate", "Closed", "Open", AnimParamType::Trigger, 2, 2, 1, 1},
    {"Driver", "Idle", "Walk", AnimParamType::Bool, 4, 2, 2, 2},
    {"TutorialHand", "Idle", "isClick", AnimParamType::Bool, 6, 2, 4, 2},
    // Level-bar markers: played by name ("Stage" + the state's name).
    {"Stage", "StageNone", nullptr, AnimParamType::Bool, 8, 3, 6, 0},
    {"Car", "Idle", nullptr, AnimParamType::Bool, 11, 1, 6, 0},
};

AnimClip MakeClip(const StateRow& s) {
    switch (s.clip) {
        case Clip::ScalePunch: return AnimClips::ScalePunch(s.a, s.b);
        case Clip::SwingOpen: return AnimClips::SwingOpen();
        case Clip::Bob: return AnimClips::Bob();
        case Clip::Tap: return AnimClips::Tap();
        case Clip::Pulse: return AnimClips::Pulse(s.a, s.b);
        case Clip::Shake: return AnimClips::Shake();
        case Clip::Still: break;
    }
    return AnimClips::Still();
}

}  // namespace

void RegisterAnimators() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const ControllerRow& row : kControllers) {
        AnimatorController c;
        c.name = row.name;
        c.defaultState = row.defaultState;
        if (row.parameter) c.parameters.push_back({row.parameter, row.type, 0});
        for (int i = row.firstState; i < row.firstState + row.states; ++i)
            c.states.push_back({kStates[i].name, MakeClip(kStates[i]), kStates[i].next, 1});
        for (int i = row.firstTransition; i < row.firstTransition + row.transitions; ++i) {
            const TransitionRow& t = kTransitions[i];
            c.transitions.push_back({t.from, t.to, {{t.parameter, t.value}}, t.toSelf});
        }
        AnimatorController::Register(std::move(c));
    }
}

Animator* AddAnimator(SceneObject* o, std::string_view controller) {
    RegisterAnimators();
    return o->AddComponent<Animator>(controller);
}

}  // namespace pl::content
