#include "content/Content.h"

#include "engine/physics/Physics.h"

#include "content/Animators.h"
#include "content/GameLayers.h"
#include "content/LevelFile.h"
#include "content/Sounds.h"
#include "content/scenes/Demo.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/ShowcaseScene.h"
#include "content/templates/BoardTemplates.h"
#include "content/templates/CarTemplate.h"
#include "content/scenes/StartupScene.h"

namespace pl::content {

void RegisterAll(bool levelsLater) {
    // Cars drive and meet in the physics steps.
    Physics::Install();
    GameLayers::SetUp();
    RegisterAnimators();
    RegisterStartupScene();
    RegisterBoardTemplates();
    RegisterCarTemplates();
    if (!levelsLater) RegisterLevels();  // read and checked once; a refused file never becomes a level
    RegisterMainScene();
    RegisterShowcaseScene();
    RegisterDemoScene();
    RegisterSounds();
}

// "Startup" waits for the publishing SDK and then loads "Main".
std::string FirstScene() { return "Startup"; }

}  // namespace pl::content
