// The "Main" scene. Creation order is hook order, and the canvas controller is created before
// the game controller on purpose: its first frame (menu shown, HUD and panels hidden) runs
// first, then the game controller's start-up shows the HUD, fills it and builds the level. So
// a level opens with the start menu laid over a live HUD and lot: the player sees the level,
// the moves and the board while typing a name, and Play only has to take the menu away. The
// other order would hide the HUD the game controller has just filled, and the menu would stand
// alone over the board until Play.
//
// The camera rig sits at the viewpoint of layout type I looking down on the board's centre; the
// camera controller moves it to each level's viewpoint every frame, keeping this angle.
#include "content/scenes/MainScene.h"

#include "Scripts/Main/GameController.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Main/ProgressionEventHandler.h"
#include "Scripts/UI/CameraController.h"
#include "Scripts/UI/CanvasController.h"
#include "content/scenes/DevTools.h"
#include "content/scenes/MainScreens.h"
#include "content/templates/BoardTemplates.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace pl::content {

namespace {

void BuildMain() {
    BuildDevTools();  // first, so the error overlay hears the creation hooks of all that follows

    // The camera rig, with the main camera at its origin (a shake moves it off and back).
    SceneObject* rig = SceneObject::Create("CameraController");
    auto* cm = rig->AddComponent<CameraController>();
    const Vector3 view = CameraController::Viewpoint(int(LevelType::I));
    rig->transform()->SetPosition(view);
    // Aimed a little beyond the board's centre, so the lot sits below the HUD's top row.
    rig->transform()->SetRotation(LookRotation(Vector3(0, 0, 4) - view));
    SceneObject* cam = SceneObject::Create("Main Camera", rig->transform());
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->fieldOfView = 36;

    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    auto* cc = canvas->AddComponent<CanvasController>();
    BuildMainScreens(*cc);

    auto* gc = SceneObject::Create("GameController")->AddComponent<GameController>();
    gc->gameOverWaitTime = 1;           // the last move's car has stopped; let the lot be seen
    gc->levelCompletedWaitTime = 0.4f;  // the last car settles in its space, then the result
    // The pause panel's buttons take the taps: a tap anywhere would resume on its press and
    // hide the panel before the Restart button saw its release.
    gc->isPauseButton = true;
    auto* ls = SceneObject::Create("LevelSpawner")->AddComponent<LevelSpawner>();
    SetUpLevelSpawner(*ls);
    cm->followTf = ls->transform();  // the boards are centred on the spawner
    SceneObject::Create("ProgressionEventHandler")->AddComponent<ProgressionEventHandler>();
}

}  // namespace

void RegisterMainScene() { World::Get().RegisterScene("Main", BuildMain); }

}  // namespace pl::content
