// A choice among options; its value is the chosen index.
//
// A click opens the list: a root object "Dropdown List" with a canvas drawn above every other
// (the dropdown's own root canvas order + 30000, the same scale), holding a screen-wide
// transparent blocker and the list of items just below the dropdown (above it when there is no
// room below). Clicking an item sets the value and closes the list; clicking the blocker closes
// it. The caption text shows the chosen option.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"

namespace pl {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    UiEvent<int> onValueChanged;
    // Look of the list; item text copies the caption's font, size and colour.
    float itemHeight = 0;  // reference pixels; 0: the dropdown's own height
    Color listColor{1, 1, 1, 1};
    Color itemColor{1, 1, 1, 1};
    Color selectedItemColor{0.85f, 0.9f, 1, 1};

    int value() const { return value_; }
    // Clamped to the options; raises onValueChanged when it changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // Writes the chosen option into the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return bool(list_); }
    SceneObject* listObject() const { return list_.Get(); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    void Set(int v, bool notify);
    int value_ = 0;
    Ref<SceneObject> list_;
};

}  // namespace pl
