// The "Showcase" scene: the template game modes' behaviours running together (a player on a
// drag controller, bots on the random mover with name tags and HUD pointers, primitive shapes,
// a lathe model, water, a row of houses, styled and blinking UI). `parkline --scene Showcase`.
#pragma once

namespace pl::content {

// Registers the scene and the template modes' resources it builds on ("Main/Bot",
// "Main/FollowName", "Main/AddScore", "Main/Effect", "Shop/...").
void RegisterShowcaseScene();

}  // namespace pl::content
