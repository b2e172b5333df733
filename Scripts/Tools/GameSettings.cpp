#include "Scripts/Tools/GameSettings.h"

#include <stdexcept>
#include <type_traits>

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

// The control component a row's object must carry.
template <class C>
C& Control(SceneObject* go, Data key) {
    C* c = go->GetComponent<C>();
    if (!c)
        throw std::invalid_argument("settings row " + std::string(KeyName(key)) + ": the object '" + go->name +
                                    "' has no control of its kind");
    return *c;
}

InputField& VectorPart(SceneObject* go, int i) {
    Transform* t = go->transform()->GetChild(i);
    InputField* f = t ? t->gameObject()->GetComponent<InputField>() : nullptr;
    if (!f) throw std::invalid_argument("vector control '" + go->name + "' has no input field " + std::to_string(i));
    return *f;
}

// Typed access to a working value; a value of another type than the field's is a cast error.
template <class T>
T WorkingAs(const FieldInfo& f, Data key) {
    if (f.FieldType() != std::type_index(typeid(T)))
        throw CastError(std::string("settings row ") + KeyName(key) + ": the working value is not a " + TypeName(DataValue(T{})));
    return f.GetValue<T>(nullptr);
}

template <class T>
void SetWorking(const FieldInfo& f, Data key, T value) {
    if (f.FieldType() != std::type_index(typeid(T)))
        throw CastError(std::string("settings row ") + KeyName(key) + ": the control gives a " + TypeName(DataValue(value)) +
                        ", the working value is of another type");
    f.SetValue(nullptr, std::move(value));
}

// The working value as a store value.
DataValue WorkingValue(const FieldInfo& f, Data key) {
    std::optional<DataValue> out;
    auto tryType = [&]<class T>(T*) {
        if (!out && f.FieldType() == std::type_index(typeid(T))) out = DataValue(f.GetValue<T>(nullptr));
    };
    tryType((bool*)nullptr);
    tryType((int32_t*)nullptr);
    tryType((float*)nullptr);
    tryType((std::string*)nullptr);
    tryType((Vector2*)nullptr);
    tryType((Vector2Int*)nullptr);
    tryType((Vector3*)nullptr);
    tryType((Vector3Int*)nullptr);
    tryType((Vector4*)nullptr);
    tryType((Color*)nullptr);
    if (!out) throw CastError(std::string("settings row ") + KeyName(key) + ": the working value is of no store type");
    return *out;
}

template <class T>
constexpr bool IsVector = std::is_same_v<T, Vector2> || std::is_same_v<T, Vector2Int> || std::is_same_v<T, Vector3> ||
                          std::is_same_v<T, Vector3Int> || std::is_same_v<T, Vector4>;

// The components of a vector as floats.
template <class T>
std::vector<float> Components(const T& v) {
    std::vector<float> out;
    for (int i = 0; i < T::length(); ++i) out.push_back(float(v[i]));
    return out;
}

// A vector of type T from child input fields 0 .. n-1; integer vectors truncate.
template <class T>
T VectorFrom(SceneObject* go) {
    T v{};
    for (int i = 0; i < T::length(); ++i) {
        const float f = GameSettings::InpVal(go, i);
        if constexpr (std::is_integral_v<typename T::value_type>)
            v[i] = ExtensionTypeCast::I(f);
        else
            v[i] = f;
    }
    return v;
}

void NeedObject(SceneObject* go, Data key) {
    if (!go) throw std::invalid_argument(std::string("settings row ") + KeyName(key) + " has no control object");
}

}  // namespace

GameSettings::GameSettings() : fieldOwner(typeid(GameController)) {}

void GameSettings::Awake() {
    Transform* first = transform()->GetChild(0);
    panelSettings = first ? first->gameObject() : nullptr;
    if (SceneObject* p = panelSettings.Get()) p->SetActive(false);
}

const DataTable& GameSettings::Table() const { return defaults ? *defaults : GameController::Datas(); }

const DataValue& GameSettings::Default(Data key) const {
    const DataTable& t = Table();
    const auto it = t.find(key);
    if (it == t.end()) throw std::invalid_argument(std::string("settings row ") + KeyName(key) + ": the key has no default");
    return it->second;
}

const FieldInfo& GameSettings::Working(Data key) const {
    const FieldInfo* f = Fields::Find(fieldOwner, KeyName(key));
    if (!f) throw std::invalid_argument(std::string("settings row ") + KeyName(key) + ": no working value of that name");
    return *f;
}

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

void GameSettings::Show() {
    // Opened over a paused game, the panel must hand back a paused game.
    tmpTimeScale = Time::timeScale();
    Time::SetTimeScale(0);
    if (SceneObject* p = panelSettings.Get()) p->SetActive(true);
    tmpState = GameController::State();
    GameController::SetState(GameState::Settings);
    for (const PrefsData& row : datas) ShowData(row.key, row.go.Get());
}

void GameSettings::Done() {
    Time::SetTimeScale(tmpTimeScale);
    if (SceneObject* p = panelSettings.Get()) p->SetActive(false);
    GameController::SetState(tmpState);
}

void GameSettings::Save() {
    for (const PrefsData& row : datas) SaveData(row.key, row.go.Get());
}

void GameSettings::Clear() {
    Prefs::DeleteAll();
    for (const PrefsData& row : datas) ResetData(row.key, row.go.Get());
}

void GameSettings::ShowData(Data key, SceneObject* go) {
    const FieldInfo& f = Working(key);
    NeedObject(go, key);
    const std::string& kind = go->name;
    if (kind == "ColorPicker") {
        Control<ColorPicker>(go, key).Setup(WorkingAs<Color>(f, key));
    } else if (kind == "Dropdown") {
        Control<Dropdown>(go, key).SetValueWithoutNotify(WorkingAs<int32_t>(f, key));
    } else if (kind == "InputField") {
        InputField& in = Control<InputField>(go, key);
        std::visit(
            [&](const auto& d) {
                using T = std::decay_t<decltype(d)>;
                if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, std::string>)
                    in.SetTextWithoutNotify(ExtensionTypeCast::detail::Text(WorkingAs<T>(f, key)));
            },
            Default(key));
    } else if (kind == "Slider") {
        Control<Slider>(go, key).SetValueWithoutNotify(WorkingAs<float>(f, key));
    } else if (kind == "Toggle") {
        Control<Toggle>(go, key).SetIsOnWithoutNotify(WorkingAs<bool>(f, key));
    } else if (kind == "Vector") {
        std::visit(
            [&](const auto& d) {
                using T = std::decay_t<decltype(d)>;
                if constexpr (IsVector<T>) {
                    const std::vector<float> c = Components(WorkingAs<T>(f, key));
                    SetVecGo(go, c);
                }
            },
            Default(key));
    }
}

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
        std::visit(
            [&](const auto& d) {
                using T = std::decay_t<decltype(d)>;
                if constexpr (std::is_same_v<T, int32_t>)
                    SetWorking(f, key, ExtensionTypeCast::I(std::string_view(text)));
                else if constexpr (std::is_same_v<T, float>)
                    SetWorking(f, key, ExtensionTypeCast::F(std::string_view(text)));
                else if constexpr (std::is_same_v<T, std::string>)
                    SetWorking(f, key, text);
            },
            Default(key));
    } else if (kind == "Slider") {
        SetWorking(f, key, Control<Slider>(go, key).value());
    } else if (kind == "Toggle") {
        SetWorking(f, key, Control<Toggle>(go, key).isOn());
    } else if (kind == "Vector") {
        std::visit(
            [&](const auto& d) {
                using T = std::decay_t<decltype(d)>;
                if constexpr (IsVector<T>) SetWorking(f, key, VectorFrom<T>(go));
            },
            Default(key));
    }
    // Every row is stored, changed or not.
    ExtensionData::Set(key, WorkingValue(f, key), Table());
}

void GameSettings::ResetData(Data key, SceneObject* go) {
    const FieldInfo& f = Working(key);
    NeedObject(go, key);
    const DataTable& table = Table();
    const std::string& kind = go->name;
    if (kind == "ColorPicker") {
        const Color c = ExtensionData::Get<Color>(key, table);
        Control<ColorPicker>(go, key).Setup(c);
        SetWorking(f, key, c);
    } else if (kind == "Dropdown") {
        const int32_t i = ExtensionData::Get<int32_t>(key, table);
        Control<Dropdown>(go, key).SetValueWithoutNotify(i);
        SetWorking(f, key, i);
    } else if (kind == "InputField") {
        InputField& in = Control<InputField>(go, key);
        std::visit(
            [&](const auto& d) {
                using T = std::decay_t<decltype(d)>;
                if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, std::string>)
                    SetWorking(f, key, GetValSetInp<T>(&in, key));
            },
            Default(key));
    } else if (kind == "Slider") {
        const float v = ExtensionData::Get<float>(key, table);
        Control<Slider>(go, key).SetValueWithoutNotify(v);
        SetWorking(f, key, v);
    } else if (kind == "Toggle") {
        const bool on = ExtensionData::Get<bool>(key, table);
        Control<Toggle>(go, key).SetIsOnWithoutNotify(on);
        SetWorking(f, key, on);
    } else if (kind == "Vector") {
        std::visit(
            [&](const auto& d) {
                using T = std::decay_t<decltype(d)>;
                if constexpr (IsVector<T>) {
                    const T v = ExtensionData::Get<T>(key, table);
                    const std::vector<float> c = Components(v);
                    SetVecGo(go, c);
                    SetWorking(f, key, v);
                }
            },
            Default(key));
    }
}

void GameSettings::SetVecGo(SceneObject* go, std::span<const float> values) {
    for (size_t i = 0; i < values.size(); ++i) VectorPart(go, int(i)).SetTextWithoutNotify(Str(values[i]));
}

float GameSettings::InpVal(SceneObject* go, int i) { return F(std::string_view(VectorPart(go, i).text())); }

}  // namespace pl
