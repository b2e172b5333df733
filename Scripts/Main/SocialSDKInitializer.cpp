#include "Scripts/Main/SocialSDKInitializer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/SocialSdk.h"

namespace pl {

void SocialSDKInitializer::Awake() {
    SocialSdk& sdk = SocialSdk::Api();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // The SDK may call back after this start-up scene is gone: the callbacks check first.
    Ref<SocialSDKInitializer> self(this);
    sdk.Init([self] { if (self) self->InitCallback(); },
             [self](bool shown) { if (self) self->OnHideGame(shown); }, nullptr);
}

void SocialSDKInitializer::InitCallback() {
    SocialSdk& sdk = SocialSdk::Api();
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        Log::Info(kInitFailed);
}

void SocialSDKInitializer::OnHideGame(bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

}  // namespace pl
