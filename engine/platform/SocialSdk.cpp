/*
 * Keeps one initialised flag and one activation count for the process and logs each request as it
 * arrives.
 */
#include "engine/platform/SocialSdk.h"

#include "engine/core/Log.h"

namespace pl {

SocialSdk& SocialSdk::Api() {
    static SocialSdk sdk;
    return sdk;
}

void SocialSdk::Init(InitCallback onInitComplete, HideCallback, const void*) {
    Log::Info("Social SDK: initialise");
    // Set before the callback runs, so the callback can read the outcome through IsInitialized().
    initialized_ = !failInit_;
    if (onInitComplete) onInitComplete();
}

void SocialSdk::ActivateApp() {
    Log::Info("Social SDK: activate app");
    ++activations_;
}

void SocialSdk::Reset() {
    initialized_ = false;
    failInit_ = false;
    activations_ = 0;
}

}  // namespace pl
