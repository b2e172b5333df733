// Small builders for the developer panel's widgets and the menu's options: labels, buttons,
// input fields, toggles, drop-downs, and the colour picker's widget tree. Sizes and positions
// are in the canvas's reference pixels; every element is anchored and pivoted at `anchor`
// (0..1 of its parent) and placed `pos` from that anchor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace pl::content::devui {

struct Place {
    Vector2 anchor{0.5f, 0.5f};
    Vector2 pos{0, 0};
    Vector2 size{100, 100};
};

inline constexpr Color kPanel{0.08f, 0.09f, 0.12f, 0.92f};
inline constexpr Color kField{0.95f, 0.95f, 0.97f, 1};
inline constexpr Color kInk{0.1f, 0.1f, 0.12f, 1};
inline constexpr Color kButton{0.24f, 0.52f, 0.95f, 1};

// An empty rect element.
SceneObject* Element(std::string_view name, Transform* parent, const Place& at);
// An element covering its parent.
SceneObject* Stretched(std::string_view name, Transform* parent);
Text* Label(std::string_view name, Transform* parent, const Place& at, std::string_view text, int fontSize,
            TextAnchor align = TextAnchor::MiddleLeft, Color color = Color(1, 1, 1, 1));
Button* MakeButton(std::string_view name, Transform* parent, const Place& at, std::string_view caption,
                   Color color = kButton);
InputField* MakeInputField(std::string_view name, Transform* parent, const Place& at,
                           InputField::ContentType type = InputField::ContentType::Standard);
Toggle* MakeToggle(std::string_view name, Transform* parent, const Place& at);
Dropdown* MakeDropdown(std::string_view name, Transform* parent, const Place& at, const std::vector<std::string>& options);
// The colour picker's tree (the ColorPicker behaviour on its root): a saturation-value
// square, a hue bar to its right, an alpha bar below and the result swatch beside them.
SceneObject* MakeColorPicker(std::string_view name, Transform* parent, const Place& at);

}  // namespace pl::content::devui
