#include "content/Animators.h"

#include "engine/render/Animator.h"

namespace pl::content {

void RegisterAnimators() {
    static bool done = false;
    if (done) return;
    done = true;
    using T = AnimParamType;
    // The move counter punches once per spent move, also when moves are spent quickly.
    AnimatorController::Register({"MoveCounter",
                                  "Idle",
                                  {{"TurnMinus", T::Trigger, 0}},
                                  {{"Idle", AnimClips::Still(), "", 1}, {"TurnMinus", AnimClips::ScalePunch(0.35f, 0.3f), "Idle", 1}},
                                  {{"", "TurnMinus", {{"TurnMinus", true}}, true}}});
    // The entrance gate swings its barrier up about its z axis and back down.
    AnimatorController::Register({"Gate",
                                  "Closed",
                                  {{"Open", T::Trigger, 0}},
                                  {{"Closed", AnimClips::Still(), "", 1}, {"Open", AnimClips::SwingOpen(), "Closed", 1}},
                                  {{"", "Open", {{"Open", true}}, false}}});
    AnimatorController::Register({"Driver",
                                  "Idle",
                                  {{"Walk", T::Bool, 0}},
                                  {{"Idle", AnimClips::Still(), "", 1}, {"Walk", AnimClips::Bob(), "", 1}},
                                  {{"Idle", "Walk", {{"Walk", true}}, false}, {"Walk", "Idle", {{"Walk", false}}, false}}});
    AnimatorController::Register({"TutorialHand",
                                  "Idle",
                                  {{"isClick", T::Bool, 0}},
                                  {{"Idle", AnimClips::Pulse(0.06f, 1.2f), "", 1}, {"Click", AnimClips::Tap(), "", 1}},
                                  {{"Idle", "Click", {{"isClick", true}}, false},
                                   {"Click", "Idle", {{"isClick", false}}, false}}});
    // Level-bar markers: played by name ("Stage" + the state's name).
    AnimatorController::Register({"Stage",
                                  "StageNone",
                                  {},
                                  {{"StageNone", AnimClips::Still(), "", 1},
                                   {"StageSelected", AnimClips::Pulse(0.15f, 0.9f), "", 1},
                                   {"StageDone", AnimClips::ScalePunch(0.25f, 0.3f), "", 1}},
                                  {}});
    AnimatorController::Register({"Car", "Idle", {}, {{"Idle", AnimClips::Shake(), "", 1}}, {}});
}

Animator* AddAnimator(SceneObject* o, std::string_view controller) {
    RegisterAnimators();
    return o->AddComponent<Animator>(controller);
}

}  // namespace pl::content
