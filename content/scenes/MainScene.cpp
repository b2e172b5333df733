// The "Main" scene. Creation order is hook order: the canvas controller's first frame runs
// before the game controller's, so after the first frame the start menu and the HUD are both
// up (the canvas shows the menu and hides the HUD, then the game controller shows the HUD).
// The level objects (LevelSpawner::levels) and the panels come with the board and screens
// issues.
#include "content/scenes/MainScene.h"

#include "Scripts/Main/GameController.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Main/ProgressionEventHandler.h"
#include "Scripts/UI/CameraController.h"
#include "Scripts/UI/CanvasController.h"
#include "Scripts/UI/TutorialHandController.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"

namespace pl::content {

namespace {

void BuildMain() {
    // The camera rig, with the main camera under it looking down on the board from the
    // entrance side; the camera controller frames each level layout.
    SceneObject* rig = SceneObject::Create("CameraController");
    rig->AddComponent<CameraController>();
    SceneObject* cam = SceneObject::Create("Main Camera", rig->transform());
    cam->tag = "MainCamera";
    cam->transform()->SetLocalPosition({0, 38, -22});
    cam->transform()->LookAt({0, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 50;

    SceneObject* canvas = SceneObject::Create("Canvas");
    auto* cc = canvas->AddComponent<CanvasController>();
    cc->menu = SceneObject::Create("Menu", canvas->transform());
    cc->hud = SceneObject::Create("Hud", canvas->transform());
    cc->pause = SceneObject::Create("Pause", canvas->transform());
    SceneObject* hand = SceneObject::Create("HandImage", canvas->transform());
    hand->AddComponent<TutorialHandController>();
    cc->handImageGo = hand;

    SceneObject::Create("GameController")->AddComponent<GameController>();
    SceneObject::Create("LevelSpawner")->AddComponent<LevelSpawner>();
    SceneObject::Create("ProgressionEventHandler")->AddComponent<ProgressionEventHandler>();
}

}  // namespace

void RegisterMainScene() { World::Get().RegisterScene("Main", BuildMain); }

}  // namespace pl::content
