#include "content/Content.h"

#include "content/scenes/MainScene.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"

namespace pl::content {

void RegisterAll() {
    World& w = World::Get();
    // The start scene: for now only its camera; the loading screen builds on it.
    w.RegisterScene("Startup", [] {
        SceneObject* cam = SceneObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
    });
    RegisterMainScene();
}

// "Startup" waits for the publishing SDK and then loads "Main"; until it does, runs start in
// "Main" itself.
std::string FirstScene() { return "Main"; }

}  // namespace pl::content
