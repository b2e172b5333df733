// The settings panel's rows are the data keys that have a working value in the game
// controller, each with a control that fits its type; the colour picker has no colour key to
// serve, so it stands in the panel as a demo of its own. The canvas draws above every screen
// of the game (sorting order 100) so the panel covers them all.
#include "content/scenes/DevTools.h"

#include <cstdint>
#include <string>
#include <string_view>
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
Place RowPlace(Transform* panel, int row, std::string_view caption, float height = kRowHeight) {
    const float y = kFirstRowY - float(row) * (kRowHeight + kRowGap);
    Label("RowLabel", panel, {{0, 1}, {60, y}, {380, kRowHeight}}, caption, 40);
    return {{1, 1}, {-60, y}, {560, height}};
}

// The panel's rows, top to bottom: a key and the control that edits it.
enum class Control : uint8_t { Field, Toggle, Skins };
struct SettingRow {
    Data key;
    Control control;
    InputField::ContentType type = InputField::ContentType::Standard;  // a field's
    const char* caption = nullptr;                                     // null: the key's name
};
constexpr SettingRow kRows[] = {
    {Data::Score, Control::Field, InputField::ContentType::DecimalNumber},
    {Data::Level, Control::Field, InputField::ContentType::IntegerNumber},
    {Data::Diamond, Control::Field, InputField::ContentType::IntegerNumber},
    {Data::Coin, Control::Field, InputField::ContentType::IntegerNumber},
    {Data::PlayerName, Control::Field},
    // The best stars per level, one digit a level from level 1.
    {Data::Stars, Control::Field, InputField::ContentType::Standard, "Stars (levels 1…)"},
    {Data::IsVibration, Control::Toggle},
    {Data::IsSound, Control::Toggle},
    {Data::PlayerSkinIdx, Control::Skins},
    {Data::IsSlower, Control::Toggle},
};

// A button's press calls this on the settings panel.
auto OnSettings(void (GameSettings::*action)()) {
    return [action] { (A::GS()->*action)(); };
}

struct PanelButton {
    const char* name;
    float x;
    Color color;
    void (GameSettings::*action)();
};
// Above the Settings button, which stays in the corner below them.
constexpr PanelButton kButtons[] = {
    {"Save", -340, kButton, &GameSettings::Save},
    {"Done", 0, kButton, &GameSettings::Done},
    {"Clear", 340, Color(0.85f, 0.25f, 0.2f, 1), &GameSettings::Clear},
};

void BuildPanel(GameSettings& gs, Transform* root) {
    SceneObject* panel = Stretched("PanelSettings", root);
    panel->AddComponent<Image>()->color = kPanel;
    Transform* p = panel->transform();
    Label("Title", p, {{0.5f, 1}, {0, -60}, {900, 100}}, "Settings", 64, TextAnchor::MiddleCenter);

    std::vector<std::string> skins;
    for (int i = 0; i < kSkins; ++i) skins.push_back("Skin " + std::to_string(i));
    int row = 0;
    for (const SettingRow& r : kRows) {
        Place at = RowPlace(p, row++, r.caption ? r.caption : ToString(r.key));
        SceneObject* control = nullptr;
        switch (r.control) {
            case Control::Field: control = MakeInputField("InputField", p, at, r.type)->gameObject(); break;
            case Control::Toggle:
                at.size = {kRowHeight, kRowHeight};
                control = MakeToggle("Toggle", p, at)->gameObject();
                break;
            case Control::Skins: control = MakeDropdown("Dropdown", p, at, skins)->gameObject(); break;
        }
        gs.datas.push_back({r.key, control});
    }

    // The picker's demo: not a row, so Save and Clear leave it alone.
    Place pickerAt = RowPlace(p, row, "Colour\n(demo)", 340);
    MakeColorPicker("ColorPicker", p, pickerAt);

    for (const PanelButton& b : kButtons)
        MakeButton(b.name, p, {{0.5f, 0}, {b.x, 140}, {300, 120}}, b.name, b.color)->onClick.AddListener(OnSettings(b.action));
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
    open->onClick.AddListener(OnSettings(&GameSettings::Settings));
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
