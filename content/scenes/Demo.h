// The "Demo" scene: one of each thing the engine draws, in one portrait picture
// (`parkline --scene Demo`). The render benchmark draws this same scene.
#pragma once

namespace pl::content {

void RegisterDemoScene();

}  // namespace pl::content
