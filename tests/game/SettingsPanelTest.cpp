// The settings panel: opening and closing, and its rows shown, saved and cleared over the
// working values and the store; the "Main" scene's panel and the players' option toggles.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Scripts/Other/Field.h"
#include "Scripts/Tools/ColorPicker.h"
#include "Scripts/Tools/GameSettings.h"
#include "Scripts/Tools/OptionToggle.h"
#include "content/scenes/DevTools.h"
#include "content/scenes/DevUi.h"
#include "content/scenes/MenuOptions.h"
#include "engine/platform/DevSwitch.h"
#include "engine/ui/Slider.h"
#include "tests/game/SettingsUiFixture.h"

namespace pl {
namespace {

using test::Move, test::Press, test::Release, test::Tap;

using namespace ExtensionTypeCast;
namespace ui = content::devui;

// Working values of types the game controller has none of, for the vector, slider and colour
// rows; registered like the controller's own.
struct ToolValues {
    // The members carry the names of the Data keys whose rows show them. Being static, they
    // outlive a test, so a test must set them before it reads them.
    static inline Vector2Int LevelIdx{0, 0};
    static inline Vector3 LvlRndIdx{0, 0, 0};
    static inline float Score = 0;
    static inline Color Best{0, 0, 0, 1};
};
// The comma operator runs the four registrations in turn and yields true, so initialising this
// constant registers the fields without a call from any test.
const bool kToolFields = (PL_FIELD(ToolValues, LevelIdx), PL_FIELD(ToolValues, LvlRndIdx), PL_FIELD(ToolValues, Score),
                          PL_FIELD(ToolValues, Best), true);
// These defaults differ from the values the vector, slider and colour test sets and saves, so a
// Clear that did nothing would be noticed.
const DataTable kToolTable = {{Data::LevelIdx, Vector2Int(3, 4)},
                              {Data::LvlRndIdx, Vector3(0.5f, 0, -1)},
                              {Data::Score, 2.5f},
                              {Data::Best, Color(0, 0, 1, 1)}};

// Builds an empty settings panel; a test adds the rows it needs with the helpers below and then
// calls Show, Save or Clear on gs. Row order matters, because the panel works through datas from
// front to back.
struct SettingsPanelTest : ::testing::Test, test::SettingsUiFixture {
    GameSettings* gs = nullptr;
    Transform* panel = nullptr;
    int rows = 0;
    std::vector<GameState> events;
    // Declared after events, so the vector already exists when the callback can first write to it.
    uint64_t sub = GameController::OnGameStateChange.Subscribe([this](GameState s) { events.push_back(s); });

    SettingsPanelTest() {
        World::Get().BeginBuild();
        SceneObject* root = ui::Stretched("GameSettings", canvas->transform());
        gs = root->AddComponent<GameSettings>();
        panel = ui::Stretched("PanelSettings", root->transform())->transform();
        World::Get().EndBuild();
        // The working values are statics and keep what an earlier test left in them, so these are
        // put back to known values before a test starts.
        GameController::Level = 1;
        GameController::Coin = 0;
        GameController::Diamond = 0;
        GameController::PlayerName = "Player";
        GameController::PlayerSkinIdx = 0;
        GameController::IsSlower = false;
    }
    // The event is static and the callback holds this fixture's address. Left subscribed, it would
    // write into a destroyed object at the next state change.
    ~SettingsPanelTest() override { GameController::OnGameStateChange.Unsubscribe(sub); }

    // Each call moves one row down: the first row is at -40, the second at -140. Rows are 90 high
    // and 100 apart, so they do not overlap and a tap can reach the one it aims at.
    ui::Place Next() { return {{0.5f, 1}, {0, -40 - 100 * float(rows++)}, {500, 90}}; }
    // Binds a control to its key by appending to datas, and hands the control back so that the
    // typed helpers can fetch their component from it.
    SceneObject* Row(Data key, SceneObject* control) {
        gs->datas.push_back({key, control});
        return control;
    }
    InputField* Field(Data key) { return Row(key, ui::MakeInputField("InputField", panel, Next())->gameObject())->GetComponent<InputField>(); }
    Toggle* ToggleRow(Data key) { return Row(key, ui::MakeToggle("Toggle", panel, Next())->gameObject())->GetComponent<Toggle>(); }
    // The options are labelled "0", "1" and so on, so an option's label is also its index, which
    // is the value the row works with.
    Dropdown* DropdownRow(Data key, int options) {
        std::vector<std::string> o;
        for (int i = 0; i < options; ++i) o.push_back(std::to_string(i));
        return Row(key, ui::MakeDropdown("Dropdown", panel, Next(), o)->gameObject())->GetComponent<Dropdown>();
    }
    Slider* SliderRow(Data key) {
        SceneObject* o = ui::Element("Slider", panel, Next());
        auto* s = o->AddComponent<Slider>();
        // The range has to hold the values used with it, 4 and 7.5.
        s->maxValue = 10;
        Row(key, o);
        return s;
    }
    // Makes one input field per component, in the order x, y, z. Text and SetText pick a component
    // by child index, so nothing else may be added under this object ahead of the fields. Fields
    // are 110 wide and 120 apart.
    SceneObject* VectorRow(Data key, int parts) {
        SceneObject* o = ui::Element("Vector", panel, Next());
        for (int i = 0; i < parts; ++i) ui::MakeInputField("X" + std::to_string(i), o->transform(), {{0, 0}, {120.0f * float(i), 0}, {110, 90}});
        return Row(key, o);
    }
    // Switches the panel from the game controller's fields and defaults to those of ToolValues.
    // Call it before Show, Save or Clear, or the rows are looked up in the game controller. The
    // panel keeps only a pointer to the table, which works because the table lives as long as the
    // program.
    void UseToolValues() {
        gs->fieldOwner = typeid(ToolValues);
        gs->defaults = &kToolTable;
    }
    static std::string Text(SceneObject* vec, int i) {
        return vec->transform()->GetChild(i)->gameObject()->GetComponent<InputField>()->text();
    }
    static void SetText(SceneObject* vec, int i, const std::string& s) {
        vec->transform()->GetChild(i)->gameObject()->GetComponent<InputField>()->SetText(s);
    }
};

TEST_F(SettingsPanelTest, OpeningPausesInSettingsAndClosingBringsBackThePlayingGame) {
    ASSERT_FALSE(gs->IsOpen()) << "hidden when created";
    // Nothing in the fixture assigns panelSettings, so this shows that the component has found the
    // panel object by itself.
    EXPECT_EQ(gs->panelSettings.Get(), panel->gameObject());
    GameController::SetState(GameState::Playing);
    // Drops what entering Playing recorded, so that the list compared at the end holds only the
    // opening and the closing.
    events.clear();

    // The same call opens a closed panel and closes an open one.
    gs->Settings();
    EXPECT_TRUE(gs->IsOpen());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(GameController::State(), GameState::Settings);
    // The state to return to is kept here while the panel is open.
    EXPECT_EQ(gs->tmpState, GameState::Playing);
    gs->Settings();
    EXPECT_FALSE(gs->IsOpen());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(GameController::State(), GameState::Playing);
    EXPECT_EQ(events, (std::vector<GameState>{GameState::Settings, GameState::Playing}));
}

TEST_F(SettingsPanelTest, OpenedOverAPauseItClosesBackToTheStillPause) {
    // As the pause panel leaves the game: state Pause, time scale 0. Closing must not set the
    // paused game running.
    GameController::SetState(GameState::Pause);
    Time::SetTimeScale(0);
    gs->Show();
    EXPECT_EQ(GameController::State(), GameState::Settings);
    gs->Done();
    // Closing returns to the remembered state, and the time scale goes with it: 1 for Playing in
    // the test above, but still 0 for Pause here.
    EXPECT_EQ(GameController::State(), GameState::Pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(SettingsPanelTest, ShowFillsEachControlFromItsWorkingValue) {
    InputField* score = Field(Data::Score);
    InputField* level = Field(Data::Level);
    InputField* name = Field(Data::PlayerName);
    Toggle* vib = ToggleRow(Data::IsVibration);
    Dropdown* skin = DropdownRow(Data::PlayerSkinIdx, 5);
    Toggle* slower = ToggleRow(Data::IsSlower);
    // Set after the rows are built and different from the fixture's values, so the controls can
    // match them only if Show reads the values at the time it is called.
    GameController::Score = 12.5f;
    GameController::Level = 7;
    GameController::PlayerName = "Ann";
    GameController::IsVibration = false;
    GameController::PlayerSkinIdx = 3;
    GameController::IsSlower = true;

    gs->Show();
    EXPECT_EQ(score->text(), "12.5");
    EXPECT_EQ(level->text(), "7");
    EXPECT_EQ(name->text(), "Ann");
    EXPECT_FALSE(vib->isOn());
    EXPECT_EQ(skin->value(), 3);
    EXPECT_TRUE(slower->isOn());
    EXPECT_FALSE(Prefs::HasKey("Level")) << "showing stores nothing";
}

TEST_F(SettingsPanelTest, SavingAnInputFieldRowParsesItsTextByTheKeysType) {
    InputField* level = Field(Data::Level);
    InputField* score = Field(Data::Score);
    InputField* name = Field(Data::PlayerName);
    struct Case {
        const char* levelText;
        int level;
    };
    // The three texts are a plain number, one that does not parse and so becomes 0, and a negative
    // one. All three passes share one store, and neighbouring results differ, so an entry left
    // from the pass before cannot pass for a new one.
    for (const Case& c : {Case{"7", 7}, Case{"seven", 0}, Case{"-3", -3}}) {
        level->SetText(c.levelText);
        score->SetText("2.25");
        name->SetText("Bob");
        gs->Save();  // works with the panel closed too
        EXPECT_EQ(GameController::Level, c.level) << c.levelText;
        // The fallback -99 is none of the expected numbers, so a missing entry fails too. Reading
        // with GetInt also checks that the level was stored as an integer, not as text.
        EXPECT_EQ(Prefs::GetInt("Level", -99), c.level) << "an integer entry named Level";
        EXPECT_EQ(GameController::Score, 2.25f);
        EXPECT_EQ(Prefs::GetFloat("Score", -1), 2.25f);
        EXPECT_EQ(GameController::PlayerName, "Bob");
        EXPECT_EQ(Prefs::GetString("PlayerName"), "Bob");
    }
}

TEST_F(SettingsPanelTest, SavingStoresEveryRowChangedOrNot) {
    Toggle* vib = ToggleRow(Data::IsVibration);
    Dropdown* skin = DropdownRow(Data::PlayerSkinIdx, 5);
    Field(Data::Diamond);
    GameController::IsVibration = true;
    GameController::Diamond = 9;
    // Show has to come before the edits. It fills the controls from the working values and would
    // overwrite the changes, and the Diamond row gets its 9 from it.
    gs->Show();
    vib->SetIsOn(false);
    skin->SetValue(4);
    gs->Save();
    EXPECT_FALSE(GameController::IsVibration);
    // A bool is stored as an integer, 0 or 1; the fallback -1 tells a missing entry from a stored
    // false.
    EXPECT_EQ(Prefs::GetInt("IsVibration", -1), 0);
    EXPECT_EQ(GameController::PlayerSkinIdx, 4);
    EXPECT_EQ(Prefs::GetInt("PlayerSkinIdx", -1), 4);
    EXPECT_EQ(Prefs::GetInt("Diamond", -1), 9) << "an unchanged row is stored too";
}

TEST_F(SettingsPanelTest, ClearEmptiesTheWholeStoreAndRefillsEveryRowWithItsDefault) {
    InputField* coin = Field(Data::Coin);
    InputField* level = Field(Data::Level);
    InputField* name = Field(Data::PlayerName);
    Toggle* vib = ToggleRow(Data::IsVibration);
    // Both the store and the working values are moved away from the defaults, because Clear has to
    // reset the two separately.
    ExtensionData::Set(Data::Coin, 40);
    ExtensionData::Set(Data::Level, 9);
    ExtensionData::Set(Data::IsVibration, false);
    Prefs::SetInt("level_zero", 1);
    GameController::Coin = 40;
    GameController::Level = 9;
    GameController::PlayerName = "Ann";
    GameController::IsVibration = false;
    gs->Show();
    ASSERT_EQ(coin->text(), "40");

    gs->Clear();
    EXPECT_EQ(GameController::Coin, 0);
    EXPECT_EQ(coin->text(), "0");
    EXPECT_EQ(GameController::Level, 1);
    EXPECT_EQ(level->text(), "1");
    EXPECT_EQ(GameController::PlayerName, "Player");
    EXPECT_EQ(name->text(), "Player");
    EXPECT_TRUE(GameController::IsVibration);
    EXPECT_TRUE(vib->isOn());
    // Checked after the rows were refilled: the defaults go to the working values and the
    // controls, and no entry is written back to the store.
    for (Data d : EnumMembers<Data>::values) EXPECT_FALSE(Prefs::HasKey(ToString(d))) << ToString(d);
    EXPECT_FALSE(Prefs::HasKey("level_zero")) << "every key goes, not only the panel's";
}

TEST_F(SettingsPanelTest, VectorSliderAndColourRowsWorkOnTheirTypes) {
    UseToolValues();
    SceneObject* v2 = VectorRow(Data::LevelIdx, 2);
    SceneObject* v3 = VectorRow(Data::LvlRndIdx, 3);
    Slider* slider = SliderRow(Data::Score);
    SceneObject* picker = ui::MakeColorPicker("ColorPicker", panel, {{0.5f, 0}, {0, 20}, {560, 380}});
    Row(Data::Best, picker);
    ToolValues::LevelIdx = {5, -6};
    // 1e7 is large enough to be shown with an exponent. That text is not edited below, so the save
    // must also parse "1E+07" back to the same number.
    ToolValues::LvlRndIdx = {1.5f, 2, 1e7f};
    ToolValues::Score = 4;
    ToolValues::Best = {0, 1, 0, 1};

    gs->Show();
    EXPECT_EQ(Text(v2, 0), "5");
    EXPECT_EQ(Text(v2, 1), "-6");
    EXPECT_EQ(Text(v3, 0), "1.5");
    EXPECT_EQ(Text(v3, 1), "2");
    EXPECT_EQ(Text(v3, 2), "1E+07");
    EXPECT_EQ(slider->value(), 4.0f);
    EXPECT_EQ(picker->GetComponent<ColorPicker>()->color, Color(0, 1, 0, 1));

    // Truncation goes towards zero: 1.9 becomes 1 and -2.7 becomes -2, where rounding down would
    // give -3.
    SetText(v2, 0, "1.9");
    SetText(v2, 1, "-2.7");
    // Only y is spoiled. It saves as 0 while x and z keep 1.5 and 1e7, so one bad component does
    // not cost the whole vector.
    SetText(v3, 1, "abc");
    slider->SetValue(7.5f);
    gs->Save();
    EXPECT_EQ(ToolValues::LevelIdx, Vector2Int(1, -2)) << "integer components are truncated";
    EXPECT_EQ(Prefs::GetString("LevelIdx"), "(1, -2)");
    EXPECT_EQ(ToolValues::LvlRndIdx, Vector3(1.5f, 0, 1e7f)) << "text that is not a number saves as 0";
    EXPECT_EQ(ToolValues::Score, 7.5f);
    // A colour is stored as text with three decimals, so finer differences between colours are
    // lost in the store.
    EXPECT_EQ(Prefs::GetString("Best"), "RGBA(0.000, 1.000, 0.000, 1.000)");

    // The defaults now come from kToolTable, and each kind of control must show its new value as
    // well as the field holding it.
    gs->Clear();
    EXPECT_EQ(ToolValues::LevelIdx, Vector2Int(3, 4));
    EXPECT_EQ(Text(v2, 1), "4");
    EXPECT_EQ(ToolValues::LvlRndIdx, Vector3(0.5f, 0, -1));
    EXPECT_EQ(slider->value(), 2.5f);
    EXPECT_EQ(ToolValues::Best, Color(0, 0, 1, 1));
    EXPECT_EQ(picker->GetComponent<ColorPicker>()->color, Color(0, 0, 1, 1));
}

// The failing row stands between two good ones, so the test can tell rows handled before the
// exception from rows never reached. The exception leaves Show, Save and Clear, and the caller has
// to expect it.
TEST_F(SettingsPanelTest, ARowWithoutAWorkingValueStopsThePassOverTheRows) {
    InputField* level = Field(Data::Level);
    ToggleRow(Data::IsWin);  // the game controller has no field IsWin
    InputField* coin = Field(Data::Coin);
    GameController::Level = 4;
    GameController::Coin = 8;
    EXPECT_THROW(gs->Show(), std::invalid_argument);
    EXPECT_EQ(level->text(), "4");
    EXPECT_EQ(coin->text(), "") << "rows after the failing one are not reached";
    EXPECT_THROW(gs->Save(), std::invalid_argument);
    EXPECT_THROW(gs->Clear(), std::invalid_argument);
}

// The value's type must match the key's exactly: a toggle's bool is not quietly turned into 0 or 1
// for an integer key. In Save the cast fails before anything is written, so no half-converted
// entry remains.
TEST_F(SettingsPanelTest, AControlOfAnotherTypeThanItsKeyIsACastError) {
    Toggle* t = ToggleRow(Data::Level);  // a toggle over an integer key
    EXPECT_THROW(gs->Show(), CastError);
    t->SetIsOn(true);
    EXPECT_THROW(gs->Save(), CastError);
    EXPECT_FALSE(Prefs::HasKey("Level")) << "nothing is stored";
}

TEST_F(SettingsPanelTest, MainsPanelHasARowForEachKeyWithAWorkingValueAndOpensFromItsButton) {
    SceneObject::Destroy(gs->gameObject());  // "Main" has one panel: the buttons reach it through A::GS()
    Frame();
    // The switch has to be on while the scene is built. It is off again before the button is
    // tapped, and the button still works.
    DevSwitch::Set(true);
    World::Get().BeginBuild();
    content::BuildDevTools();
    World::Get().EndBuild();
    DevSwitch::Set(false);
    GameSettings* main = World::Get().FindObjectOfType<GameSettings>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(A::GS(), main);
    std::vector<Data> keys;
    for (const PrefsData& r : main->datas) keys.push_back(r.key);
    // The comparison covers the order as well as the keys, since rows are handled in this order. A
    // new row in the scene has to be added here at its place.
    EXPECT_EQ(keys, (std::vector<Data>{Data::Score, Data::Level, Data::Diamond, Data::Coin, Data::PlayerName,
                                       Data::Stars, Data::IsVibration, Data::IsSound, Data::PlayerSkinIdx,
                                       Data::IsSlower}));
    ASSERT_NE(main->panelSettings.Get(), nullptr);
    EXPECT_FALSE(main->IsOpen());

    GameController::SetState(GameState::Playing);
    // Set before the panel opens, because opening fills the rows from the working values. The 12
    // then reaches the store only through the Save button.
    GameController::Coin = 12;
    SceneObject* button = SceneObject::Find("DevCanvas/SettingsButton");
    ASSERT_NE(button, nullptr);
    Frame();
    Tap(At(button, 0.5f, 0.5f));
    ASSERT_TRUE(main->IsOpen());
    EXPECT_EQ(GameController::State(), GameState::Settings);
    EXPECT_NE(main->panelSettings->transform()->Find("ColorPicker"), nullptr) << "the picker's demo";

    // Save through its button stores the shown values.
    Tap(At(main->panelSettings->transform()->Find("Save")->gameObject(), 0.5f, 0.5f));
    EXPECT_EQ(Prefs::GetInt("Coin", -1), 12);
    Tap(At(main->panelSettings->transform()->Find("Done")->gameObject(), 0.5f, 0.5f));
    EXPECT_FALSE(main->IsOpen());
    EXPECT_EQ(GameController::State(), GameState::Playing);
}

TEST_F(SettingsPanelTest, TheSettingsButtonShowsOnlyWithTheDeveloperSwitch) {
    World::Get().BeginBuild();
    content::BuildDevTools();
    World::Get().EndBuild();
    // Built with the switch left alone, the button still exists but is inactive. The lookup
    // through the canvas's transform finds it all the same.
    const SceneObject* button = SceneObject::Find("DevCanvas")->transform()->Find("SettingsButton")->gameObject();
    EXPECT_FALSE(button->activeSelf());
    EXPECT_NE(SceneObject::Find("ExceptionHandler"), nullptr) << "the error overlay is always there";
}

TEST_F(SettingsPanelTest, ThePlayersOptionTogglesSetAndStoreTheirOptionAtOnce) {
    // The option is a reference to the controller's own static, so writing c.option changes the
    // game's working value, and reading it shows what the toggle has set.
    struct Case {
        SceneObject* (*build)(Transform*);
        bool& option;
        const char* key;
    };
    for (const Case& c : {Case{content::BuildVibrationToggle, GameController::IsVibration, "IsVibration"},
                          Case{content::BuildSoundToggle, GameController::IsSound, "IsSound"}}) {
        SCOPED_TRACE(c.key);
        SceneObject* v = c.build(canvas->transform());
        Toggle* toggle = v->GetComponent<OptionToggle>()->toggle.Get();
        ASSERT_NE(toggle, nullptr);
        // The frame that follows brings the toggle in line with the option. Starting from true
        // makes the first tap switch it off.
        c.option = true;
        Frame();
        EXPECT_TRUE(toggle->isOn()) << "shows the working value";

        Tap(At(toggle->gameObject(), 0.5f, 0.5f));
        EXPECT_FALSE(toggle->isOn());
        EXPECT_FALSE(c.option);
        EXPECT_EQ(Prefs::GetInt(c.key, -1), 0) << "stored at once";
        Tap(At(toggle->gameObject(), 0.5f, 0.5f));
        EXPECT_TRUE(c.option);
        EXPECT_EQ(Prefs::GetInt(c.key, -1), 1);

        // Changed behind the toggle's back: it has to follow the working value on the next frame,
        // with no tap and no call to it.
        c.option = false;  // e.g. the settings panel
        Frame();
        EXPECT_FALSE(toggle->isOn());
        SceneObject::Destroy(v);  // the next one stands in the same place
        Frame();
    }
}

}  // namespace
}  // namespace pl
