// ColorPicker: a hue bar, a saturation-value square and an alpha bar, each with a knob, and a
// result image showing the picked colour. The widgets are children found by path:
//   "SaturationValue" "SaturationValue/Knob"  "Hue" "Hue/Knob"  "Alpha" "Alpha/Knob"
//   "Result/Result"
// Widget coordinates run from their lower-left corner (0 .. width, 0 .. height), knobs are
// placed in them. Hue h runs 0 .. 6, one unit per sextant of the colour wheel; saturation s,
// value v and alpha 0 .. 1. The square's corners are black below, white upper left and the hue
// colour upper right; the picked rgb is their bilinear blend at (s, v).
//
// One state runs per frame: idle until the pointer goes down on the hue bar, the square or the
// alpha bar (tested in that order), then dragging that widget until the pointer is released.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "Scripts/Main/MB.h"
#include "engine/core/Texture.h"
#include "engine/ui/Graphic.h"

namespace pl {

class ColorPicker : public MB {
public:
    static constexpr std::array<pl::Color, 6> kHueColors{
        pl::Color{1, 0, 0, 1},           pl::Color{1, 0.92156863f, 0.015686275f, 1}, pl::Color{0, 1, 0, 1},
        pl::Color{0, 1, 1, 1},           pl::Color{0, 0, 1, 1},                      pl::Color{1, 0, 1, 1}};

    pl::Color color{1, 0, 0, 1};  // the picked colour
    void (ColorPicker::*update)() = &ColorPicker::Idle;  // the state run each frame

    // The property: reading gives `color`, writing sets the picker up for the new colour.
    pl::Color Color() const { return color; }
    void Color(const pl::Color& c) { Setup(c); }

    // Builds the textures, measures the widgets, takes the colour apart and places the knobs;
    // the picker becomes idle. std::invalid_argument when a widget is missing.
    void Setup(const pl::Color& c);

    // The pointer in the widget's coordinates (from its lower-left corner), limited to its
    // rectangle; true when it lies inside (left and bottom edges in, right and top out).
    static bool GetLocalMouse(const SceneObject* widget, Vector2& point);
    static Vector2 GetWidgetSize(const SceneObject* widget);
    // h 0 .. 6, s and v 0 .. 1.
    static void RGBToHSV(const pl::Color& c, float& h, float& s, float& v);
    // The child at `name` (a path) below the picker, or nullptr.
    SceneObject* Go(std::string_view name) const;

    void Awake() override;   // set up with opaque red
    void Update() override;  // runs `update`

    // The states.
    void Idle();
    void DragHue();
    void DragSaturationValue();
    void DragAlpha();

    // The set-up's shared state.
    float hue() const { return h_; }
    float saturation() const { return s_; }
    float value() const { return v_; }
    float alpha() const { return alpha_; }
    // Square corners: 0 lower left, 1 lower right, 2 upper left, 3 upper right.
    const pl::Color& corner(int i) const { return corners_[size_t(i)]; }
    const std::shared_ptr<Texture2D>& hueTexture() const { return hueTex_; }
    const std::shared_ptr<Texture2D>& alphaTexture() const { return alphaTex_; }
    const std::shared_ptr<Texture2D>& squareTexture() const { return svTex_; }

private:
    SceneObject* Need(std::string_view name) const;
    void ApplyHue();
    void ApplySaturationValue();
    void RewriteSquare();
    static void PlaceKnob(SceneObject* widget, SceneObject* knob, float x, float y);
    static Vector2 KnobPoint(SceneObject* widget, SceneObject* knob);

    float h_ = 0, s_ = 1, v_ = 1, alpha_ = 1;
    std::array<pl::Color, 4> corners_{};
    std::shared_ptr<Texture2D> hueTex_, alphaTex_, svTex_;
    Vector2 hueSize_{0, 0}, alphaSize_{0, 0}, svSize_{0, 0};
    Ref<SceneObject> svGo_, svKnob_, hueGo_, hueKnob_, alphaGo_, alphaKnob_;
    Ref<Image> result_;
};

}  // namespace pl
