// GameSettings: the in-game settings panel for developers and testers, reached through
// A::GS(). Each row binds a data key to a control object; the object's name picks the control:
//
//   "ColorPicker"  ColorPicker       colour
//   "Dropdown"     Dropdown          integer (the selected index)
//   "InputField"   InputField        integer, float, text
//   "Slider"       Slider            float
//   "Toggle"       Toggle            bool
//   "Vector"       children 0..3 are InputFields, one per component: the 2-, 3- and 4-vectors
//
// The panel works on two copies of each value: the working value, the game controller's static
// field named like the key (GameController::Score, ...), and the stored entry. Show fills the
// controls from the working values; Save takes the controls into the working values and stores
// every row; Clear empties the whole store and puts every row's default into its control and
// working value. While open the game is paused in the state Settings; closing brings back the
// state and the time scale it was opened in.
//
// Rows are set up only for keys that have such a field, with a control that fits the key's
// type: a key without a field stops the pass over the rows with std::invalid_argument, a
// control of another type with CastError.
#pragma once

#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "Scripts/Main/Enum/GameState.h"
#include "Scripts/Main/PrefsData.h"
#include "Scripts/Main/Singleton.h"
#include "Scripts/Other/Extentions/ExtensionData.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "engine/ui/InputField.h"

namespace pl {

class FieldInfo;

class GameSettings : public Singleton<GameSettings> {
public:
    static constexpr const char* kClassName = "GameSettings";

    std::vector<PrefsData> datas;              // scene: the rows
    Ref<SceneObject> panelSettings;            // the panel, the behaviour's first child
    GameState tmpState = GameState::Starting;  // the state to return to on closing
    float tmpTimeScale = 1;                    // the time scale to return to on closing

    // Where the working values and the defaults live: the game controller's static fields and
    // its defaults table. Tools and tests may point the panel at another owner and table.
    std::type_index fieldOwner;
    const DataTable* defaults = nullptr;  // null: GameController::Datas()

    GameSettings();

    void Awake() override;  // takes the first child as the panel and hides it

    bool IsOpen() const;
    // Opens the panel when closed, closes it when open.
    void Settings();
    void Show();
    void Done();
    void Save();
    void Clear();

    void ShowData(Data key, SceneObject* go);
    void SaveData(Data key, SceneObject* go);
    void ResetData(Data key, SceneObject* go);

    // Writes each value, as text, into child input field i of go.
    static void SetVecGo(SceneObject* go, std::span<const float> values);
    // The number in child input field i of go (0 for text that is not a number).
    static float InpVal(SceneObject* go, int i);
    // The stored value of key (or its default), written as text into the field, and returned.
    template <DataType T>
    T GetValSetInp(InputField* inputField, Data key);

private:
    const DataTable& Table() const;
    const DataValue& Default(Data key) const;
    const FieldInfo& Working(Data key) const;
};

// ---------------------------------------------------------------------------------------------

template <DataType T>
T GameSettings::GetValSetInp(InputField* inputField, Data key) {
    T value = ExtensionData::Get<T>(key, Table());
    inputField->SetTextWithoutNotify(ExtensionTypeCast::detail::Text(value));
    return value;
}

}  // namespace pl
