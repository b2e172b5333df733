// The game's animator controllers, built from the engine's procedural clips:
//   "MoveCounter"   trigger "TurnMinus": the HUD's move counter punches once per spent move
//   "Gate"          trigger "Open": the entrance barrier swings up and back down
//   "Driver"        bool "Walk": the driver bobs while walking
//   "TutorialHand"  bool "isClick": the hand pulses, and taps while clicking
//   "Stage"         states "StageNone", "StageSelected", "StageDone", played by name
//   "Car"           an idle shake while the engine runs
#pragma once

#include <string_view>

namespace pl {
class Animator;
class SceneObject;
}  // namespace pl

namespace pl::content {

// Registers the controllers once; later calls do nothing.
void RegisterAnimators();

// Adds an animator running one of the controllers above (registering them first, so templates
// built without the rest of the content still animate).
Animator* AddAnimator(SceneObject* o, std::string_view controller);

}  // namespace pl::content
