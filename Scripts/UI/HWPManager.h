// HWPManager: the one manager of the world-space HUD pointers. It keeps the registered marks
// (HWP.h) and draws them in every GUI pass, in list order: over the target while it is in
// view, as an arrow with the icon at the screen border while it is not. Which kinds of mark
// are drawn follows GameController::followType; with None nothing is drawn at all.
//
// GUI coordinates throughout (origin top left, y down; see engine/ui/Gui.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Scripts/Main/MB.h"
#include "Scripts/UI/HWP.h"
#include "engine/ui/Gui.h"

namespace pl {

class HWPManager : public MB {
public:
    std::vector<std::shared_ptr<HWPInfo>> Huds;  // registered marks, drawn in list order
    Ref<Transform> LocalPlayer;     // scene: distances and "in front" are measured from it; unset: nothing drawn
    float offScreenArrowDis = 0;    // the arrow's distance from the border point, towards the centre
    float offScreenNameDis = 100;   // the rotated name's distance from the border point
    float clampBorder = 12;         // keeps on-screen icons inside the screen when arrows are off
    float IconSize = 50;            // icon scale for marks of type None
    float OffScreenIconSize = 25;   // pixels, the icon at the border
    Vector2 m_ReferenceResolution{800, 600};
    float m_MatchWidthOrHeight = 0;  // 0 width-based, 1 height-based scaling
    bool AutoScale = true;           // each frame the reference becomes the screen (scale factor 1)
    GUIStyle TextStyle;              // scene: the style of every mark's text

    // The scene's manager, searched for on the first request and kept until it is destroyed;
    // null when the scene has none.
    static HWPManager* Instance();

    void CreateHud(std::shared_ptr<HWPInfo> info);
    // By index (an index outside the list does nothing) or by reference (a mark that is not
    // registered logs "Huds list don't contain this hud!").
    void RemoveHud(int i);
    void RemoveHud(const std::shared_ptr<HWPInfo>& info);
    void HideStateHud(int i, bool hide);
    void HideStateHud(const std::shared_ptr<HWPInfo>& info, bool hide);
    // From LocalPlayer to the mark's target plus its Offset. A mark whose target is gone is
    // removed and 0 returned.
    float GetHudDistance(int i);
    // One frame's step of the alpha pulse: the alpha swings between 0 and 1, two seconds each way.
    void Palpating(HWPInfo& info) const;

    // The text drawn with a mark: its own text, and with ShowDistance the whole metres to it in
    // white. The off-screen form starts the distance line with a space.
    static std::string MarkText(const HWPInfo& info, float distance, bool offScreen);

    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    // False when the mark's target is gone (the mark is then removed).
    bool TargetAlive(size_t i);
    void OnScreen(HWPInfo& info);
    void OffScreen(HWPInfo& info);

    static inline Ref<HWPManager> instance_;
};

}  // namespace pl
