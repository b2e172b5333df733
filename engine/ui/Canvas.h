// Overlay canvases, their scaler and canvas groups.
//
// A root Canvas (one with no enabled Canvas above it) covers the screen: it drives its own
// RectTransform to the screen's size divided by the scale factor, pivot in the middle, placed
// at the screen's centre and scaled by the scale factor. Its elements therefore lay out in
// reference pixels while their world positions are screen pixels (origin bottom left).
//
// A CanvasScaler on the canvas object sets the scale factor; the default mode scales from a
// 1080 × 1920 portrait reference, blending width and height matching by matchWidthOrHeight
// (0: match width, 1: match height) in log space, so the factor is
//   2 ^ lerp(log2(W / refW), log2(H / refH), match).
//
// Canvases lay out when enabled (inside a build scope that is when the build closes), at the
// start of every frame's update pass, before drawing, and on Ui::LayoutNow().
//
// Drawing and pointer routing follow one order: canvases by sortingOrder (equal orders by
// creation, later on top), inside a canvas parents before children and later siblings on top.
// A Canvas below another canvas is part of that canvas's tree (its sortingOrder is not used).
#pragma once

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace pl {

class Canvas : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    ~Canvas() override;
    // Its rectangle comes with it: elements placed under the canvas before it wakes are measured
    // from the frame it will give them, not from a stand-in made later.
    void Attached() override;

    RectTransform* rectTransform() const { return RectTransform::Of(gameObject()); }
    // The factor from reference pixels to screen pixels (from the scaler, else the value set here).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);
    bool isRootCanvas() const;
    Canvas* rootCanvas();

    // Fits a root canvas to the screen now (elements keep their anchored positions).
    void UpdateLayout();

    // Enabled root canvases of active objects, back to front.
    static const std::vector<Canvas*>& RootCanvases();

    void Awake() override;
    void OnEnable() override;

private:
    float scaleFactor_ = 1;
    float manualScale_ = 1;
    uint64_t order_ = 0;
};

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0..1
    float scaleFactor = 1;         // ConstantPixelSize

    // The scale factor for a screen of this size.
    float ScaleFor(Vector2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

// Fades and blocks a subtree: alpha multiplies every graphic below; interactable false turns
// selectables below non-interactable; blocksRaycasts false lets the pointer through them.
class CanvasGroup : public Behaviour {
public:
    CanvasGroup() { JoinFamily(ComponentFamily::CanvasGroup); }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace pl
