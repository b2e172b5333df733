// The settings panel's rows are the data keys that have a working value in the game
// controller, each with a control that fits its type; the colour picker has no colour key to
// serve, so it stands in the panel as a demo of its own. The canvas draws above every screen
// of the game (sorting order 100) so the panel covers them all.
#include "content/scenes/DevTools.h"

#include <string>
#include <vector>

#include "Scripts/Main/A.h"
#include "Scripts/Tools/ExceptionHandler.h"
#include "Scripts/Tools/FpsCounter.h"
#include "Scripts/Tools/GameSettings.h"
#include "Scripts/UI/FormatTxt.h"
#include "content/scenes/DevUi.h"
#include "engine/platform/DevSwitch.h"
#include "engine/ui/Canvas.h"

namespace pl::content {

using namespace devui;

namespace {

constexpr float kRowHeight = 96;
constexpr float kRowGap = 14;
constexpr float kFirstRowY = -200;  // from the panel's top edge
constexpr int kSkins = 10;

// One row: the key's name on the left, its control on the right; returns the control's place.
Place RowPlace(Transform* panel, int row, const std::string& caption, float height = kRowHeight) {
    const float y = kFirstRowY - float(row) * (kRowHeight + kRowGap);
    Label("RowLabel", panel, {{0, 1}, {60, y}, {380, kRowHeight}}, caption, 40);
    return {{1, 1}, {-60, y}, {560, height}};
}

void BuildPanel(GameSettings& gs, Transform* root) {
    SceneObject* panel = Stretched("PanelSettings", root);
    panel->AddComponent<Image>()->color = kPanel;
    Transform* p = panel->transform();
    Label("Title", p, {{0.5f, 1}, {0, -60}, {900, 100}}, "Settings", 64, TextAnchor::MiddleCenter);

    int row = 0;
    auto add = [&](Data key, SceneObject* control) { gs.datas.push_back({key, control}); };
    auto field = [&](Data key, InputField::ContentType type) {
        add(key, MakeInputField("InputField", p, RowPlace(p, row++, ToString(key)), type)->gameObject());
    };
    field(Data::Score, InputField::ContentType::DecimalNumber);
    field(Data::Level, InputField::ContentType::IntegerNumber);
    field(Data::Diamond, InputField::ContentType::IntegerNumber);
    field(Data::Coin, InputField::ContentType::IntegerNumber);
    field(Data::PlayerName, InputField::ContentType::Standard);
    // The best stars per level, one digit a level from level 1.
    add(Data::Stars, MakeInputField("InputField", p, RowPlace(p, row++, "Stars (levels 1…)"), InputField::ContentType::Standard)->gameObject());

    auto toggle = [&](Data key) {
        Place at = RowPlace(p, row++, ToString(key));
        at.size = {kRowHeight, kRowHeight};
        add(key, MakeToggle("Toggle", p, at)->gameObject());
    };
    toggle(Data::IsVibration);
    toggle(Data::IsSound);

    std::vector<std::string> skins;
    for (int i = 0; i < kSkins; ++i) skins.push_back("Skin " + std::to_string(i));
    add(Data::PlayerSkinIdx, MakeDropdown("Dropdown", p, RowPlace(p, row++, "PlayerSkinIdx"), skins)->gameObject());

    toggle(Data::IsSlower);

    // The picker's demo: not a row, so Save and Clear leave it alone.
    Place pickerAt = RowPlace(p, row, "Colour\n(demo)", 340);
    MakeColorPicker("ColorPicker", p, pickerAt);

    // Above the Settings button, which stays in the corner below them.
    const Place save{{0.5f, 0}, {-340, 140}, {300, 120}};
    const Place done{{0.5f, 0}, {0, 140}, {300, 120}};
    const Place clear{{0.5f, 0}, {340, 140}, {300, 120}};
    MakeButton("Save", p, save, "Save")->onClick.AddListener([] { A::GS()->Save(); });
    MakeButton("Done", p, done, "Done")->onClick.AddListener([] { A::GS()->Done(); });
    MakeButton("Clear", p, clear, "Clear", Color(0.85f, 0.25f, 0.2f, 1))->onClick.AddListener([] { A::GS()->Clear(); });
}

}  // namespace

void BuildDevTools() {
    SceneObject* canvas = SceneObject::Create("DevCanvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 100;
    canvas->AddComponent<CanvasScaler>();

    // The panel object's first child is the panel itself (GameSettings hides it when created).
    SceneObject* settings = Stretched("GameSettings", canvas->transform());
    auto* gs = settings->AddComponent<GameSettings>();
    BuildPanel(*gs, settings->transform());

    // Bottom right, clear of the HUD's coin total and of the lot's entrance.
    Button* open = MakeButton("SettingsButton", canvas->transform(), {{1, 0}, {-30, 10}, {220, 100}}, "Settings",
                              Color(0.3f, 0.3f, 0.35f, 0.9f));
    open->onClick.AddListener([] { A::GS()->Settings(); });
    open->gameObject()->SetActive(DevSwitch::On());

    // The frame counter, in the bottom-left corner clear of the panel's buttons, on a dark
    // backing so it reads over any scene.
    SceneObject* counter = Element("FpsCounter", canvas->transform(), {{0, 0}, {16, 10}, {400, 60}});
    auto* backing = counter->AddComponent<Image>();
    backing->color = Color(0, 0, 0, 0.55f);
    backing->raycastTarget = false;
    // Until the first second has been counted the label says so rather than stand empty.
    Text* fpsText = Label("Text", counter->transform(), {{0, 0.5f}, {20, 0}, {230, 60}}, "-- FPS", 40,
                          TextAnchor::MiddleLeft, Color(0.4f, 1, 0.5f, 1));
    auto* fps = counter->AddComponent<FormatTxt>();
    fps->txt = fpsText;
    fps->format = "(data) FPS";
    Text* scaleText = Label("Scale", counter->transform(), {{1, 0.5f}, {-20, 0}, {130, 60}}, "", 40,
                            TextAnchor::MiddleRight, Color(0.4f, 1, 0.5f, 1));
    auto* scale = scaleText->gameObject()->AddComponent<FormatTxt>();
    scale->txt = scaleText;
    scale->format = "(data)%";
    auto* fc = counter->AddComponent<FpsCounter>();
    fc->fps = fps;
    fc->renderScale = scale;
    counter->SetActive(DevSwitch::On());

    // The start-up scene's overlay goes on across loads; "Main" loaded on its own needs one.
    if (!World::Get().FindObjectOfType<ExceptionHandler>())
        SceneObject::Create("ExceptionHandler")->AddComponent<ExceptionHandler>();
}

}  // namespace pl::content
