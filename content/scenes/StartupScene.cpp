// The "Startup" scene. The loading screen is a plain canvas over the camera's background: a
// dark backdrop and the word "Loading..." in the middle, pulsed by LoadingScreen. The service
// glue lives here too: the social SDK's initializer, and the A/B-test holder, which keeps
// itself across the load of "Main". So does the error overlay: built first, it shows what went
// wrong before any scene existed (a store that cannot be read) from the first frame, and goes
// on into "Main", which then builds none of its own.
#include "content/scenes/StartupScene.h"

#include "Scripts/Main/ABTestManager.h"
#include "Scripts/Main/ATTHandler.h"
#include "Scripts/Main/Initializer.h"
#include "Scripts/Main/LoadingScreen.h"
#include "Scripts/Main/SocialSDKInitializer.h"
#include "Scripts/Tools/ExceptionHandler.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace pl::content {

namespace {

constexpr Color kBackdrop{0.11f, 0.13f, 0.18f, 1};

void BuildStartup() {
    SceneObject* overlay = SceneObject::Create("ExceptionHandler");
    overlay->AddComponent<ExceptionHandler>();
    SceneObject::DontDestroyOnLoad(overlay);

    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->backgroundColor = kBackdrop;

    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();

    SceneObject* back = SceneObject::Create("Background", canvas->transform());
    RectTransform::Of(back)->Stretch();
    auto* backImg = back->AddComponent<Image>();
    backImg->color = kBackdrop;
    backImg->raycastTarget = false;

    SceneObject* loading = SceneObject::Create("LoadingScreen", canvas->transform());
    RectTransform::Of(loading)->Stretch();
    SceneObject* label = SceneObject::Create("LoadingText", loading->transform());
    RectTransform* rt = RectTransform::Of(label);
    rt->SetAnchors({0, 0.5f}, {1, 0.5f});
    rt->SetSizeDelta({0, 160});
    rt->SetAnchoredPosition({0, 0});
    auto* text = label->AddComponent<Text>();
    text->text = "Loading...";
    text->fontSize = 96;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color(1, 1, 1, 0);
    text->raycastTarget = false;
    loading->AddComponent<LoadingScreen>();

    SceneObject::Create("Initializer")->AddComponent<Initializer>();
    SceneObject::Create("SocialSDKInitializer")->AddComponent<SocialSDKInitializer>();
    SceneObject::Create("ABTestManager")->AddComponent<ABTestManager>();
    SceneObject::Create("ATTHandler")->AddComponent<ATTHandler>();
}

}  // namespace

void RegisterStartupScene() { World::Get().RegisterScene("Startup", BuildStartup); }

}  // namespace pl::content
