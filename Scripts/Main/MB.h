// MB: the base of the game's behaviours. Static shortcuts for the primary pointer, the frame
// time and the game state; instance shortcuts for the behaviour's own object, transform and
// rigid body.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"

namespace pl {

class MB : public Behaviour {
public:
    Vector3 mp{0, 0, 0};  // the pointer position a Player last saw go down

    // The game state (GameController::State), read directly: no event, no controller created.
    static bool IsStarting();
    static bool IsPlaying();
    static bool IsPause();
    static bool IsLevelCompleted();
    static bool IsGameOver();
    static bool IsSettings();
    static bool IsShifting();

    // The primary pointer (button 0; a touch counts as it), as sampled for this frame.
    static bool IsClick();  // held during this frame, the frame it went down included
    static bool IsDown();   // went down during this frame
    static bool IsUp();     // was released during this frame
    static Vector3 MP();    // pointer position in screen pixels, z = 0
    static float DT();      // the last frame's duration, scaled by the time scale
    // Frame-step tuning, tuned at 60 frames a second, for any frame rate: the distance a step of
    // `step` a frame covers in this frame, and the share a blend of `share` a frame takes, so a
    // 120 Hz phone and a 30 Hz one show the same motion as 60 Hz does.
    static float PerFrame(float step);
    static float PerFrameShare(float share);

    SceneObject* go() const { return gameObject(); }
    Transform* tf() const { return transform(); }
    // The rigid body on this object, looked up again once the kept one has been destroyed;
    // nullptr when the object has none.
    Rigidbody* rb();

private:
    Ref<Rigidbody> _rb;
};

}  // namespace pl
