// The "Main" scene: the board, its controllers, the canvas and the camera rig.
#pragma once

namespace pl::content {

void RegisterMainScene();

}  // namespace pl::content
