// The social-network SDK: records app activations for the publisher's install attribution.
//
// One shared object for the process (Api()). Init() takes an init-complete callback, called
// once initialisation has ended (successfully or not), and a hide-game callback, called with
// false when the SDK's own screens cover the game and true when they uncover it. The stand-in
// has nothing to load, so Init ends at once, and no screens of its own, so it never calls the
// hide-game callback; it writes what it is
// asked to do to the log ("Social SDK: initialise", "Social SDK: activate app").
// Main thread only.
#pragma once

#include "engine/core/Function.h"

namespace pl {

class SocialSdk {
public:
    using InitCallback = Function<void()>;
    using HideCallback = Function<void(bool isGameShown)>;

    static SocialSdk& Api();

    bool IsInitialized() const { return initialized_; }
    // The third argument (null) is the SDK's authorisation response; the game passes none.
    void Init(InitCallback onInitComplete, HideCallback onHideGame, const void* authResponse = nullptr);
    void ActivateApp();

    // ---- the stand-in's own controls ----
    // Makes the next initialisations fail (tests of the failure path).
    void SetFailInit(bool fail) { failInit_ = fail; }
    int activations() const { return activations_; }
    // Back to a process that never initialised the SDK (tests).
    void Reset();

private:
    SocialSdk() = default;
    bool initialized_ = false;
    bool failInit_ = false;
    int activations_ = 0;
};

}  // namespace pl
