// The resources of the template game modes, built in code: the bot, the floating name label, the
// floating score text, the effect burst and the "Shop" houses; and the HUD pointer's icons.
//
// Shapes the code relies on:
//   "Main/Bot"         root: Bot, BotRandomMoveController, rigid body, box collider, HWP
//   "Main/FollowName"  root: Follow (and CamRot); child 0 carries the TextMesh name label
//   "Main/AddScore"    root: CamRot; child 0 carries the TextMesh score text
//   "Main/Effect"      a short particle burst whose renderer's material takes the tint
//   "Shop/..."         houses: the root's box collider (times its scale) is the footprint;
//                      the front with the door faces local +x
#pragma once

#include <memory>

#include "engine/core/Texture.h"

namespace pl::content {

inline constexpr const char* kBotTemplate = "Main/Bot";
inline constexpr const char* kFollowNameTemplate = "Main/FollowName";
inline constexpr const char* kAddScoreTemplate = "Main/AddScore";
inline constexpr const char* kEffectTemplate = "Main/Effect";
inline constexpr const char* kShopFolder = "Shop";

// Registers the templates above (four houses in "Shop").
void RegisterTemplateResources();

// A white disc with a darker rim, tinted by each mark's colour.
std::shared_ptr<Texture2D> HudIcon();
// A white arrow head pointing down (the HUD manager turns it towards the target).
std::shared_ptr<Texture2D> HudArrow();

}  // namespace pl::content
