// Pointer gestures for the tests that drive UI widgets: each step is one world frame of 1/60 s,
// so a press and its release land in different frames as a finger's do. Positions are screen
// pixels from the bottom left.
#pragma once

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace pl::test {

inline void UiFrame() { World::Get().RunFrame(1.0f / 60.0f); }
inline void Press(Vector2 p) {
    Input::SetPointer(true, p);
    UiFrame();
}
inline void Move(Vector2 p) {
    Input::MovePointer(p);
    UiFrame();
}
inline void Release(Vector2 p) {
    Input::SetPointer(false, p);
    UiFrame();
}
inline void Tap(Vector2 p) {
    Press(p);
    Release(p);
}

}  // namespace pl::test
