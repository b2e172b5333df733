/*
 * Fades a label in and out by recomputing its alpha from the game time each frame.
 */
#include "Scripts/Main/LoadingScreen.h"

#include <cmath>

#include "Scripts/Other/M.h"
#include "engine/core/Time.h"

namespace pl {

void LoadingScreen::Awake() { loadingText = GetComponentInChildren<Text>(true); }

void LoadingScreen::Update() {
    if (Text* t = loadingText.Get()) t->color.a = Alpha(Time::time());
}

float LoadingScreen::Alpha(float t) {
    // At t = 3.5 r is 1.5, so the alpha is 0.5.
    const float r = M::Clamp(t - 2.0f * std::floor(t / 2.0f), 0.0f, 2.0f);
    return 1.0f - std::fabs(r - 1.0f);
}

}  // namespace pl
