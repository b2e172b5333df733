// World-space HUD pointers, the mark side: HWPInfo describes one mark (an icon, a name and a
// distance over an object while it is in view, an arrow at the screen border while it is not),
// and HWP registers the mark of its object with the HUD manager (HWPManager.h) at its first
// frame. The mark is shared: the HWP owns it, the manager's list refers to it, and a character
// (Scripts/Template/Character.h) writes its name and colour into it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Scripts/Main/MB.h"
#include "engine/core/Object.h"
#include "engine/core/Texture.h"

namespace pl {

class Character;

// How the on-screen icon's size follows the distance to the local player.
enum class HWPType : int32_t {
    None = 0,        // the manager's IconSize is the scale
    Increasing = 1,  // bigger when nearer
    Decreasing = 2,  // bigger when farther
};

class HWPInfo {
public:
    // Off-screen arrow settings.
    struct m_Arrow {
        bool ShowArrow = true;
        std::shared_ptr<Texture2D> ArrowIcon;  // drawn pointing down; turned towards the target
        Vector3 ArrowOffset{0, 0, 0};          // world offset of the point the arrow aims at
        float size = 30;                       // pixels, square
    };

    Ref<Character> character;           // the character this mark belongs to, if any
    std::string text;                   // drawn with the mark (a character's name)
    Ref<Transform> m_Target;            // the marked object; the HWP's own when unset
    std::shared_ptr<Texture2D> m_Icon;  // drawn on and off screen
    Color color{1, 1, 1, 1};            // tint of icon and text; its alpha pulses with isPalpitin
    Vector3 Offset{0, 0, 0};            // world offset from the target for the on-screen icon
    HWPType m_TypeHud = HWPType::Decreasing;
    float m_MaxSize = 50;               // largest icon side in pixels; beyond it the size rule uses 50
    float HideOnCloseDistance = 0;      // > 0: not drawn while nearer than this to the local player
    float HideOnLargeDistance = 0;      // > 0: not drawn while farther than this
    bool ShowDistance = true;           // the distance in metres goes with the text
    bool ShowDynamically = false;       // hidden until an HWPRayHelper's ray hits it
    bool isPalpitin = true;             // pulses the colour's alpha while drawn
    m_Arrow arrow;
    bool tip = false;                   // direction of the pulse (true: fading out)
    bool Hide = false;                  // registered but not drawn
};

class HWP : public MB {
public:
    std::shared_ptr<HWPInfo> info = std::make_shared<HWPInfo>();

    // Registers the mark (see HWPManager); without a manager in the scene it logs an error
    // and stays unregistered.
    void Start() override;
    // Draws / stops drawing the mark, through the manager.
    void Show();
    void Hide();
};

}  // namespace pl
