// The UI's place in the frame, and the one walk that orders what canvases draw and hit.
//
// Ui::Install() hooks the world:
//   beforeUpdate (start of the update pass): canvases fit the screen, then the pointer is
//                routed and typing goes to the focused input field (EventSystem.h);
//   guiBegin     (after render, before the OnGUI hooks): canvases fit the screen again, the
//                frame's UiDrawList is cleared and filled with every visible canvas graphic,
//                back to front; then the GUI pass opens (Gui.h) and OnGUI draws on top;
//   guiEnd       the GUI pass closes.
// The renderer draws UiDrawList::Frame() after guiEnd: it may wrap World::guiEnd after
// Install, or draw once RunFrame returns. Nothing here needs a GPU: headless runs lay out,
// route, measure and fill the list the same way.
#pragma once

#include <vector>

#include "engine/ui/DrawList.h"

namespace pl {

class Graphic;
class InputField;

class Ui {
public:
    // Sets World::beforeUpdate, guiBegin and guiEnd (replacing what they held). Idempotent.
    static void Install();
    // Fits every root canvas to the screen now (builders and tests may call it).
    static void LayoutNow();

    static void BeforeUpdate();
    static void GuiBegin();
    static void GuiEnd();

    // Appends every visible canvas graphic, back to front; advances colour fades once a call.
    static void DrawCanvases(UiDrawList& list);

    // One entry of the ordered walk: a graphic, or the caret of a focused input field (drawn
    // after the field's own subtree).
    struct Element {
        Graphic* graphic = nullptr;
        InputField* caretOf = nullptr;
        float alpha = 1;
        bool blocksRaycasts = true;
    };
    // The walk in draw order (back to front), rebuilt on each call. With updateVisuals,
    // selectables update their tint and graphics advance their fades while walked.
    static const std::vector<Element>& Collect(bool updateVisuals = false);
};

}  // namespace pl
