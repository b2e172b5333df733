#include "content/scenes/MenuOptions.h"

#include "Scripts/Tools/VibrationToggle.h"
#include "content/scenes/DevUi.h"
#include "engine/core/World.h"

namespace pl::content {

using namespace devui;

SceneObject* BuildVibrationToggle(Transform* parent) {
    // Wired before the creation hooks run, also when called outside a scene builder.
    World::Get().BeginBuild();
    SceneObject* root = Element("VibrationToggle", parent, {{0.5f, 0.5f}, {0, 0}, {420, 100}});
    Toggle* toggle = MakeToggle("Toggle", root->transform(), {{0, 0.5f}, {0, 0}, {100, 100}});
    Label("Label", root->transform(), {{1, 0.5f}, {0, 0}, {300, 100}}, "Vibration", 52);
    auto* v = root->AddComponent<VibrationToggle>();
    v->toggle = toggle;
    World::Get().EndBuild();
    return root;
}

}  // namespace pl::content
