// LoadingScreen: pulses the start-up scene's loading text while the publishing SDK gets ready.
// With t the game time in seconds, the text's alpha is 1 - |r - 1|, r = t mod 2: transparent
// at 0, opaque at 1, transparent again at 2, and so on every 2 seconds; its rgb stays.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace pl {

class LoadingScreen : public Behaviour {
public:
    Ref<Text> loadingText;  // the first text label at or below the object, taken at creation

    void Awake() override;
    void Update() override;

    // The alpha at t seconds.
    static float Alpha(float t);
};

}  // namespace pl
