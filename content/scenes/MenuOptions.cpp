/*
 * Builds the settings rows for vibration and sound, each a toggle with a caption, and ties each
 * row to a save key and to the static GameController flag it controls.
 */
#include "content/scenes/MenuOptions.h"

#include "Scripts/Main/GameController.h"
#include "Scripts/Tools/OptionToggle.h"
#include "content/scenes/DevUi.h"
#include "engine/core/World.h"

namespace pl::content {

using namespace devui;

namespace {

// The row keeps the address of option, not a copy, so pass a variable that outlives the row; both
// callers pass GameController statics.
SceneObject* BuildOptionToggle(Transform* parent, const char* name, const char* caption, Data key, bool& option) {
    // Wired before the creation hooks run, also when called outside a scene builder.
    World::Get().BeginBuild();
    SceneObject* root = Element(name, parent, {{0.5f, 0.5f}, {0, 0}, {420, 100}});
    Toggle* toggle = MakeToggle("Toggle", root->transform(), {{0, 0.5f}, {0, 0}, {100, 100}});
    Label("Label", root->transform(), {{1, 0.5f}, {0, 0}, {300, 100}}, caption, 52);
    auto* o = root->AddComponent<OptionToggle>();
    o->toggle = toggle;
    o->key = key;
    o->option = &option;
    // Keep this after the assignments above: closing the build earlier could let hooks see an
    // OptionToggle without its toggle, key or option.
    World::Get().EndBuild();
    return root;
}

}  // namespace

SceneObject* BuildVibrationToggle(Transform* parent) {
    return BuildOptionToggle(parent, "VibrationToggle", "Vibration", Data::IsVibration, GameController::IsVibration);
}

SceneObject* BuildSoundToggle(Transform* parent) {
    return BuildOptionToggle(parent, "SoundToggle", "Sound", Data::IsSound, GameController::IsSound);
}

}  // namespace pl::content
