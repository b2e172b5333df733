/*
 * Hands the object's mark to the HUD manager at the first frame, and later switches its drawing
 * there by passing the same shared pointer.
 */
#include "Scripts/UI/HWP.h"

#include "Scripts/UI/HWPManager.h"
#include "engine/core/Log.h"

namespace pl {

void HWP::Start() {
    HWPManager* manager = HWPManager::Instance();
    if (!manager) {
        Log::Error("Need have a Hud Manager in scene");
        return;
    }
    // Filled in before registration, because the manager erases a mark that has no target.
    if (!info->m_Target) info->m_Target = tf();
    if (info->ShowDynamically) info->Hide = true;
    manager->CreateHud(info);
}

void HWP::Show() {
    if (HWPManager* manager = HWPManager::Instance())
        manager->HideStateHud(info, false);
    else
        Log::Warning("the instance of bl_HudManager in scene wasn't found.");
}

void HWP::Hide() {
    if (HWPManager* manager = HWPManager::Instance())
        manager->HideStateHud(info, true);
    else
        Log::Warning("the instance of bl_HudManager in scene wasn't found.");
}

}  // namespace pl
