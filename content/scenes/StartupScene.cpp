// The "Startup" scene. The loading screen is a plain canvas over the camera's background: a
// dark backdrop and the word "Loading..." in the middle, pulsed by LoadingScreen. The service
// glue lives here too: the social SDK's initializer, and the A/B-test holder, which keeps
// itself across the load of "Main". So does the error overlay: built first, it shows what went
// wrong before any scene existed (a store that cannot be read) from the first frame, and goes
// on into "Main", which then builds none of its own.
//
// With WarmUpDraws on (the web build on a renderer that runs on the CPU), the first frame also
// draws "Main"'s pieces behind the opaque backdrop (WarmUp below).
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
#include "content/LevelFile.h"
#include "content/templates/BoardTemplates.h"
#include "content/templates/CarTemplate.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace pl::content {

namespace {

constexpr Color kBackdrop{0.11f, 0.13f, 0.18f, 1};

bool g_warmUpDraws = false;

// Puts the warm-up set away in the second frame, before that frame draws.
class PutAwayWarmUp final : public Behaviour {
public:
    void Update() override {
        if (Time::frameCount() < 2) return;
        gameObject()->SetActive(false);
        SceneObject::Destroy(gameObject());
    }
};

// A renderer that runs on the CPU (SwiftShader in a browser without its GPU) prepares each kind
// of draw the first time it meets it: that was well over 100 ms of "Main"'s first picture, spent
// after "Main" was built. Drawn once here, in the first frame, behind the opaque backdrop, the
// same kinds (a car, a coin and the board's pieces, with their meshes and materials) are
// prepared while the main thread bakes the font atlas. Each piece is built inside an inactive
// holder, so none of its behaviours ever wakes, and only its mesh renderers are copied out;
// the holder goes at the end of the frame. World-space text stays out: its font would be baked
// before these draws reach the GPU instead of while the GPU prepares them (and in the second
// frame it gained nothing).
void BuildWarmUp() {
    SceneObject* root = SceneObject::Create("WarmUp");
    root->AddComponent<PutAwayWarmUp>();
    SceneObject* holder = SceneObject::Create("WarmUpPieces");
    holder->SetActive(false);
    holder->transform()->SetPosition({0, -2, 20});  // in front of the start-up camera
    World& w = World::Get();
    for (const char* name : {kCarTemplate, kCoinTemplate, kCellTemplate, kSpaceTemplate, kGateTemplate, kPathLineTemplate}) {
        SceneObject* piece = Instantiate(w.LoadTemplate(name), holder->transform());
        if (!piece) continue;
        for (MeshRenderer* r : piece->GetComponentsInChildren<MeshRenderer>(true)) {
            const MeshFilter* f = r->GetComponent<MeshFilter>();
            if (!f || !f->sharedMesh || dynamic_cast<SkinnedMeshRenderer*>(r)) continue;
            SceneObject* copy = SceneObject::Create("WarmUpDraw", root->transform());
            const Transform* from = r->transform();
            copy->transform()->SetPositionAndRotation(from->position(), from->rotation());
            copy->transform()->SetLocalScale(from->lossyScale());
            copy->AddComponent<MeshFilter>()->sharedMesh = f->sharedMesh;
            copy->AddComponent<MeshRenderer>()->materials = r->materials;
        }
    }
    SceneObject::Destroy(holder);
}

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

    if (g_warmUpDraws) BuildWarmUp();

    SceneObject::Create("Initializer")->AddComponent<Initializer>();
    SceneObject::Create("SocialSDKInitializer")->AddComponent<SocialSDKInitializer>();
    SceneObject::Create("ABTestManager")->AddComponent<ABTestManager>();
    SceneObject::Create("ATTHandler")->AddComponent<ATTHandler>();
}

}  // namespace

void WarmUpDraws(bool on) { g_warmUpDraws = on; }

void RegisterStartupScene() { World::Get().RegisterScene("Startup", BuildStartup); }

}  // namespace pl::content
