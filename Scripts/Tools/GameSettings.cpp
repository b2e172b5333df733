/*
 * Carries setting values between the panel's controls, static fields found by name at run time,
 * and the store. ShowData, SaveData and ResetData each branch on the control object's name and
 * pass the value on as a DataValue, whose alternative index stands for its type. Where one kind of
 * control serves several types, the default's index decides which is meant. Show records the state
 * and time scale that Done puts back, so Show has to come first. A row that cannot be handled
 * throws, which ends the pass with the rows before it already done.
 */
#include "Scripts/Tools/GameSettings.h"

#include <any>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "Scripts/Main/GameController.h"
#include "Scripts/Other/Field.h"
#include "Scripts/Tools/ColorPicker.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace pl {

using namespace ExtensionTypeCast;

namespace {

const char* KeyName(Data key) { return ToString(key); }

[[noreturn]] void NoControl(SceneObject* go, Data key) {
    throw std::invalid_argument("settings row " + std::string(KeyName(key)) + ": the object '" + go->name +
                                "' has no control of its kind");
}

// The control component a row's object must carry.
template <class C>
C& Control(SceneObject* go, Data key) {
    C* c = go->GetComponent<C>();
    if (!c) NoControl(go, key);
    return *c;
}

// Component i is the direct child at position i, so reordering the children changes which
// component each field edits. A null child and a child without an InputField end in the same
// exception.
InputField& VectorPart(SceneObject* go, int i) {
    Transform* t = go->transform()->GetChild(i);
    InputField* f = t ? t->gameObject()->GetComponent<InputField>() : nullptr;
    if (!f) throw std::invalid_argument("vector control '" + go->name + "' has no input field " + std::to_string(i));
    return *f;
}

// The rows' values go through DataValue, so that each step below is one function for all ten
// types rather than one per type: only the few lines that must name a type are per type.
constexpr size_t kTypes = std::variant_size_v<DataValue>;

template <size_t I>
using TypeAt = std::variant_alternative_t<I, DataValue>;

// A vector type added to DataValue must be listed here too; otherwise Dims gives 0 for it and
// "Vector" rows of that type are passed over.
template <class T>
constexpr bool IsVector = std::is_same_v<T, Vector2> || std::is_same_v<T, Vector2Int> || std::is_same_v<T, Vector3> ||
                          std::is_same_v<T, Vector3Int> || std::is_same_v<T, Vector4>;

// The field type of each alternative, and how many components it has as a vector (0: none).
template <size_t... I>
bool IsFieldOf(std::type_index field, size_t index, std::index_sequence<I...>) {
    // Built in the order of DataValue's alternatives, so a variant index selects the entry
    // directly. The index is not range-checked and must be below kTypes.
    static const std::type_index kFieldTypes[] = {typeid(TypeAt<I>)...};
    return field == kFieldTypes[index];
}
bool IsFieldOf(std::type_index field, size_t index) { return IsFieldOf(field, index, std::make_index_sequence<kTypes>()); }

template <class T>
constexpr int Dims() {
    // The discarded branch keeps T::length() from being compiled for types that have no such
    // member, such as bool.
    if constexpr (IsVector<T>)
        return T::length();
    else
        return 0;
}
template <size_t... I>
int Dims(size_t index, std::index_sequence<I...>) {
    static constexpr int kDims[] = {Dims<TypeAt<I>>()...};
    return kDims[index];
}
int Dims(size_t index) { return Dims(index, std::make_index_sequence<kTypes>()); }

// The value of the alternative `index` that make() of its type gives, one small function per type.
template <class Make, size_t... I>
DataValue MakeAt(size_t index, const Make& make, std::index_sequence<I...>) {
    DataValue out;
    ((index == I ? (out.template emplace<I>(make.template operator()<TypeAt<I>>()), 0) : 0), ...);
    return out;
}
template <class Make>
DataValue MakeAt(size_t index, const Make& make) {
    return MakeAt(index, make, std::make_index_sequence<kTypes>());
}

// The any holds the bare alternative, for example a float, and not the variant around it.
std::any AsAny(const DataValue& v) {
    return std::visit([](const auto& x) { return std::any(x); }, v);
}

// A working value of the alternative `index`; one of another type is a cast error.
DataValue WorkingAs(const FieldInfo& f, Data key, size_t index) {
    // Checked ahead of the cast so that the error names the row and the expected type; a failed
    // any_cast would tell neither.
    if (!IsFieldOf(f.FieldType(), index))
        throw CastError(std::string("settings row ") + KeyName(key) + ": the working value is not a " + TypeName(index));
    // The fields are static, so there is no object to pass. The any needs a name of its own
    // because the cast below returns a reference into it.
    const std::any a = f.GetAny(nullptr);
    return MakeAt(index, [&]<class T>() { return std::any_cast<const T&>(a); });
}

void SetWorkingValue(const FieldInfo& f, Data key, const DataValue& value) {
    // The check comes before the write, so a value of the wrong type leaves the field as it was.
    if (!IsFieldOf(f.FieldType(), value.index()))
        throw CastError(std::string("settings row ") + KeyName(key) + ": the control gives a " + TypeName(value) +
                        ", the working value is of another type");
    f.SetAny(nullptr, AsAny(value));
}

// A control's value of its own type (exactly that alternative, not a conversion of it).
template <DataType T>
void SetWorking(const FieldInfo& f, Data key, T value) {
    SetWorkingValue(f, key, DataValue(std::in_place_type<T>, std::move(value)));
}

// The working value as a store value.
DataValue WorkingValue(const FieldInfo& f, Data key) {
    // The field's own type picks the alternative, not the defaults table, so SaveData can store a
    // row even when its control wrote nothing.
    for (size_t i = 0; i < kTypes; ++i)
        if (IsFieldOf(f.FieldType(), i)) return WorkingAs(f, key, i);
    throw CastError(std::string("settings row ") + KeyName(key) + ": the working value is of no store type");
}

// A vector value into child input fields 0 .. n-1, as text.
void ShowVector(SceneObject* go, const DataValue& v) {
    // Four entries hold the largest vector. For a value that is no vector n is 0, the span is
    // empty and no child is touched.
    float c[4] = {};
    const int n = std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (IsVector<T>)
                for (int i = 0; i < T::length(); ++i) c[i] = float(x[i]);
            return Dims<T>();
        },
        v);
    GameSettings::SetVecGo(go, std::span<const float>(c, size_t(n)));
}

// A vector of the alternative `index` from child input fields 0 .. n-1; integer vectors truncate.
DataValue VectorFrom(size_t index, SceneObject* go) {
    float c[4] = {};
    // Only the components the type has are read: a 2-vector needs children 0 and 1, and c[2] and
    // c[3] stay 0.
    for (int i = 0; i < Dims(index); ++i) c[i] = GameSettings::InpVal(go, i);
    return MakeAt(index, [&]<class T>() {
        T v{};
        if constexpr (IsVector<T>)
            for (int i = 0; i < T::length(); ++i) {
                // For the text "2.7" InpVal gives 2.7, which a float component keeps and an
                // integer component turns into 2.
                if constexpr (std::is_integral_v<typename T::value_type>)
                    v[i] = ExtensionTypeCast::I(c[i]);
                else
                    v[i] = c[i];
            }
        return v;
    });
}

// The default text of a value (ExtensionTypeCast::detail::Text).
std::string ValueText(const DataValue& v) {
    return std::visit([](const auto& x) { return ExtensionTypeCast::detail::Text(x); }, v);
}

// The texts an input field row edits: integers, floats, text.
bool IsInputType(size_t index) {
    // SaveData tests for the same three types on its own, so a type added here needs a branch
    // there as well.
    return index == DataIndex<int32_t>() || index == DataIndex<float>() || index == DataIndex<std::string>();
}

// Has to run before go->name is read, since a row's unset reference arrives here as null.
void NeedObject(SceneObject* go, Data key) {
    if (!go) throw std::invalid_argument(std::string("settings row ") + KeyName(key) + " has no control object");
}

}  // namespace

// std::type_index has no default constructor, so the owner must be given here.
GameSettings::GameSettings() : fieldOwner(typeid(GameController)) {}

void GameSettings::Awake() {
    // Without a child the reference stays null, which is why each use of the panel tests it.
    Transform* first = transform()->GetChild(0);
    panelSettings = first ? first->gameObject() : nullptr;
    if (SceneObject* p = panelSettings.Get()) p->SetActive(false);
}

// The table behind `defaults` is not owned and must outlive its use by the panel.
const DataTable& GameSettings::Table() const { return defaults ? *defaults : GameController::Datas(); }

// The callers in this file take only the index() of the result, to learn the key's type; the value
// itself reaches the controls through ExtensionData::Get.
const DataValue& GameSettings::Default(Data key) const {
    const DataTable& t = Table();
    const auto it = t.find(key);
    if (it == t.end()) throw std::invalid_argument(std::string("settings row ") + KeyName(key) + ": the key has no default");
    return it->second;
}

// The lookup goes by text, so renaming only the key or only the field breaks the row at run time,
// not at compile time.
const FieldInfo& GameSettings::Working(Data key) const {
    const FieldInfo* f = Fields::Find(fieldOwner, KeyName(key));
    if (!f) throw std::invalid_argument(std::string("settings row ") + KeyName(key) + ": no working value of that name");
    return *f;
}

// Read from the panel object itself rather than a separate flag, so a panel hidden by other code
// counts as closed.
bool GameSettings::IsOpen() const {
    const SceneObject* p = panelSettings.Get();
    return p && p->activeSelf();
}

void GameSettings::Settings() {
    if (IsOpen())
        Done();
    else
        Show();
}

// Call it only while the panel is closed: a second call would record time scale 0 and the state
// Settings as the ones to return to.
void GameSettings::Show() {
    // Opened over a paused game, the panel must hand back a paused game.
    tmpTimeScale = Time::timeScale();
    Time::SetTimeScale(0);
    if (SceneObject* p = panelSettings.Get()) p->SetActive(true);
    tmpState = GameController::State();
    GameController::SetState(GameState::Settings);
    // Filled last, so if a row throws, the time scale and state are already recorded and Done can
    // still restore them.
    for (const PrefsData& row : datas) ShowData(row.key, row.go.Get());
}

// Saves nothing: edits not taken over by Save are lost, as the next Show refills the controls from
// the working values.
void GameSettings::Done() {
    Time::SetTimeScale(tmpTimeScale);
    if (SceneObject* p = panelSettings.Get()) p->SetActive(false);
    GameController::SetState(tmpState);
}

void GameSettings::Save() {
    for (const PrefsData& row : datas) SaveData(row.key, row.go.Get());
}

void GameSettings::Clear() {
    // Must precede the loop: ResetData reads through the store, and only with the entries gone
    // does it get the defaults.
    Prefs::DeleteAll();
    for (const PrefsData& row : datas) ResetData(row.key, row.go.Get());
}

// The object's name must match exactly; under any other name the row shows nothing and raises no
// error. Values are set without notifying, so that filling the panel does not look like a player's
// edit.
void GameSettings::ShowData(Data key, SceneObject* go) {
    const FieldInfo& f = Working(key);
    NeedObject(go, key);
    const std::string& kind = go->name;
    if (kind == "ColorPicker") {
        ColorPicker& picker = Control<ColorPicker>(go, key);
        // Setup also places the knobs; assigning `color` alone would leave them at the old colour.
        picker.Setup(std::get<Color>(WorkingAs(f, key, DataIndex<Color>())));
    } else if (kind == "Dropdown") {
        Dropdown& dropdown = Control<Dropdown>(go, key);
        dropdown.SetValueWithoutNotify(std::get<int32_t>(WorkingAs(f, key, DataIndex<int32_t>())));
    } else if (kind == "InputField") {
        InputField& in = Control<InputField>(go, key);
        const size_t type = Default(key).index();
        if (IsInputType(type)) in.SetTextWithoutNotify(ValueText(WorkingAs(f, key, type)));
    } else if (kind == "Slider") {
        Slider& slider = Control<Slider>(go, key);
        slider.SetValueWithoutNotify(std::get<float>(WorkingAs(f, key, DataIndex<float>())));
    } else if (kind == "Toggle") {
        Toggle& toggle = Control<Toggle>(go, key);
        toggle.SetIsOnWithoutNotify(std::get<bool>(WorkingAs(f, key, DataIndex<bool>())));
    } else if (kind == "Vector") {
        const size_t type = Default(key).index();
        if (Dims(type)) ShowVector(go, WorkingAs(f, key, type));
    }
}

// Works in two steps, control to field and then field to store, so what is stored is read back
// from the field and not from the control.
void GameSettings::SaveData(Data key, SceneObject* go) {
    const FieldInfo& f = Working(key);
    NeedObject(go, key);
    const std::string& kind = go->name;
    if (kind == "ColorPicker") {
        SetWorking(f, key, Control<ColorPicker>(go, key).color);
    } else if (kind == "Dropdown") {
        SetWorking(f, key, int32_t(Control<Dropdown>(go, key).value()));
    } else if (kind == "InputField") {
        const std::string text = Control<InputField>(go, key).text();
        // The default's type decides how the text is read: "12" becomes the integer 12, the float
        // 12 or stays text.
        const size_t type = Default(key).index();
        if (type == DataIndex<int32_t>())
            SetWorking(f, key, ExtensionTypeCast::I(std::string_view(text)));
        else if (type == DataIndex<float>())
            SetWorking(f, key, ExtensionTypeCast::F(std::string_view(text)));
        else if (type == DataIndex<std::string>())
            SetWorking(f, key, text);
    } else if (kind == "Slider") {
        SetWorking(f, key, Control<Slider>(go, key).value());
    } else if (kind == "Toggle") {
        SetWorking(f, key, Control<Toggle>(go, key).isOn());
    } else if (kind == "Vector") {
        const size_t type = Default(key).index();
        if (Dims(type)) SetWorkingValue(f, key, VectorFrom(type, go));
    }
    // Every row is stored, changed or not.
    ExtensionData::Set(key, WorkingValue(f, key), Table());
}

// One value read from the store goes to both control and field, so the field does not depend on
// parsing the control's text. A stored entry would win over the default, hence Clear's deletion
// beforehand.
void GameSettings::ResetData(Data key, SceneObject* go) {
    const FieldInfo& f = Working(key);
    NeedObject(go, key);
    const DataTable& table = Table();
    const std::string& kind = go->name;
    if (kind == "ColorPicker") {
        const DataValue c = ExtensionData::Get(key, DataIndex<Color>(), table);
        Control<ColorPicker>(go, key).Setup(std::get<Color>(c));
        SetWorkingValue(f, key, c);
    } else if (kind == "Dropdown") {
        const DataValue i = ExtensionData::Get(key, DataIndex<int32_t>(), table);
        Control<Dropdown>(go, key).SetValueWithoutNotify(std::get<int32_t>(i));
        SetWorkingValue(f, key, i);
    } else if (kind == "InputField") {
        InputField& in = Control<InputField>(go, key);
        const size_t type = Default(key).index();
        // With a default of another type the row is skipped whole, leaving both text and field
        // unchanged.
        if (IsInputType(type)) {
            const DataValue v = ExtensionData::Get(key, type, table);
            in.SetTextWithoutNotify(ValueText(v));
            SetWorkingValue(f, key, v);
        }
    } else if (kind == "Slider") {
        const DataValue v = ExtensionData::Get(key, DataIndex<float>(), table);
        Control<Slider>(go, key).SetValueWithoutNotify(std::get<float>(v));
        SetWorkingValue(f, key, v);
    } else if (kind == "Toggle") {
        const DataValue on = ExtensionData::Get(key, DataIndex<bool>(), table);
        Control<Toggle>(go, key).SetIsOnWithoutNotify(std::get<bool>(on));
        SetWorkingValue(f, key, on);
    } else if (kind == "Vector") {
        const size_t type = Default(key).index();
        if (Dims(type)) {
            const DataValue v = ExtensionData::Get(key, type, table);
            ShowVector(go, v);
            SetWorkingValue(f, key, v);
        }
    }
}

// The number of values sets how many children are needed: three values use children 0 to 2. If one
// is missing, those before it are already written.
void GameSettings::SetVecGo(SceneObject* go, std::span<const float> values) {
    for (size_t i = 0; i < values.size(); ++i) VectorPart(go, int(i)).SetTextWithoutNotify(Str(values[i]));
}

float GameSettings::InpVal(SceneObject* go, int i) { return F(std::string_view(VectorPart(go, i).text())); }

}  // namespace pl
