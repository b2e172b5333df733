/*
 * Keeps a list of marks and draws them in OnGUI as an icon over the target or an arrow at the
 * screen border. For each mark OnGUI drops it if its target is gone, skips it if it is hidden or
 * outside its distance limits, and otherwise passes it to OnScreen and then OffScreen, which
 * decide for themselves whether to draw. Both rely on OnGUI having checked the camera and the
 * local player. GUI::color and GUI::matrix are shared by all drawing, so a change made for one
 * mark carries over to the next unless it is put back.
 */
#include "Scripts/UI/HWPManager.h"

#include <cmath>

#include "Scripts/Main/A.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Other/M.h"
#include "Scripts/Template/Character.h"
#include "Scripts/UI/HWPUtility.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace pl {

namespace {

// Whole metres with group separators ("{0:N0}"): halves away from zero, commas every three digits.
std::string WholeWithGroups(float value) {
    // llround has no defined result for NaN or infinity, so these print as 0.
    if (!std::isfinite(value)) return "0";
    long long n = std::llround(double(value));
    const bool negative = n < 0;
    std::string digits = std::to_string(negative ? -n : n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits still to come are a multiple of three: 1234567 gets one
        // with six left and one with three left, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// A mark with no character, or whose character has no data, counts as not live, which closes the
// character branches of both drawing passes.
bool IsLive(const HWPInfo& info) {
    const Character* c = info.character.Get();
    return c && c->data && c->data->isLive;
}

}  // namespace

// Searches the world only while the cached reference is empty; the result is null when the world
// has no manager, so callers must check it.
HWPManager* HWPManager::Instance() {
    if (!instance_) instance_ = World::Get().FindObjectOfType<HWPManager>();
    return instance_.Get();
}

void HWPManager::OnDestroy() {
    // Only the cached manager clears the cache; destroying another one leaves it in place.
    if (instance_.SameAs(Ref<HWPManager>(this))) instance_.Reset();
}

void HWPManager::CreateHud(std::shared_ptr<HWPInfo> info) {
    if (info) Huds.push_back(std::move(info));
}

void HWPManager::RemoveHud(int i) {
    if (i >= 0 && size_t(i) < Huds.size()) Huds.erase(Huds.begin() + i);
}

void HWPManager::RemoveHud(const std::shared_ptr<HWPInfo>& info) {
    for (auto it = Huds.begin(); it != Huds.end(); ++it)
        if (*it == info) {
            // Erasing invalidates the iterator, so the loop must end here.
            Huds.erase(it);
            return;
        }
    Log::Info("Huds list don't contain this hud!");
}

void HWPManager::HideStateHud(int i, bool hide) {
    if (i >= 0 && size_t(i) < Huds.size()) Huds[size_t(i)]->Hide = hide;
}

void HWPManager::HideStateHud(const std::shared_ptr<HWPInfo>& info, bool hide) {
    // Marks are matched by pointer, not by content, and the loop runs to the end because CreateHud
    // accepts the same mark twice.
    for (const std::shared_ptr<HWPInfo>& h : Huds)
        if (h == info) h->Hide = hide;
}

// Needs i within the list. On false the entry has been erased and i already names the next mark,
// so a caller that loops must not advance.
bool HWPManager::TargetAlive(size_t i) {
    if (Huds[i] && Huds[i]->m_Target) return true;
    Huds.erase(Huds.begin() + long(i));
    return false;
}

float HWPManager::GetHudDistance(int i) {
    // A bad index, a lost target and a missing player all give 0.
    if (i < 0 || size_t(i) >= Huds.size() || !TargetAlive(size_t(i))) return 0;
    const Transform* player = LocalPlayer.Get();
    if (!player) return 0;
    const HWPInfo& info = *Huds[size_t(i)];
    return glm::distance(player->position(), info.m_Target->position() + info.Offset);
}

void HWPManager::Palpating(HWPInfo& info) const {
    // Alpha moves by 0.5 per second, so a full fade from 1 to 0 takes two seconds. Reaching either
    // end sets tip for the way back.
    const float step = Time::deltaTime() * 0.5f;
    float& a = info.color.a;
    if (a <= 0) {
        info.tip = false;
        a += step;
    } else if (a >= 1) {
        info.tip = true;
        a -= step;
    } else {
        a += info.tip ? -step : step;
    }
}

// A mark named Bob at 1234.4 m gives Bob, a line break and [1,234m]; off screen the second line
// starts with a space.
std::string HWPManager::MarkText(const HWPInfo& info, float distance, bool offScreen) {
    if (!info.ShowDistance) return info.text;
    std::string out;
    if (!info.text.empty()) out = info.text + (offScreen ? "\n " : "\n");
    // White, so the distance reads the same under every mark colour.
    return out + "<color=white>[" + WholeWithGroups(distance) + "m]</color>";
}

void HWPManager::Update() {
    if (AutoScale) m_ReferenceResolution = {float(Screen::width()), float(Screen::height())};
}

void HWPManager::OnGUI() {
    if (!HWPUtility::mCamera() || !LocalPlayer || A::FollowType() == FollowType::None) return;
    for (size_t i = 0; i < Huds.size();) {
        // A mark whose target is gone leaves the list; the next one takes its index.
        if (!TargetAlive(i)) continue;
        const std::shared_ptr<HWPInfo> info = Huds[i];
        // The index moves on before the skips below, so that each continue reaches the next mark
        // instead of repeating this one.
        const int index = int(i++);
        if (info->Hide) continue;
        if (info->HideOnCloseDistance > 0 && GetHudDistance(index) < info->HideOnCloseDistance) continue;
        if (info->HideOnLargeDistance > 0 && GetHudDistance(index) > info->HideOnLargeDistance) continue;
        OnScreen(*info);
        OffScreen(*info);
    }
}

void HWPManager::OnScreen(HWPInfo& info) {
    Transform* target = info.m_Target.Get();
    const Camera* cam = HWPUtility::mCamera();
    const FollowType ft = A::FollowType();
    // This route is for marks without a character. A character's mark goes by hudMode, which asks
    // for a live character and a fitting follow type but not for being in view.
    const bool inView = HWPUtility::isOnScreen(HWPUtility::ScreenPosition(target), target) && IsPlaying() &&
                        !info.character;
    const bool hudMode = IsLive(info) && (ft == FollowType::Hud || ft == FollowType::HudPointer ||
                                          ft == FollowType::HudPointerOff);
    if (!inView && !hudMode) return;

    const Transform* player = LocalPlayer.Get();
    const Vector3 p = target->position() + info.Offset;
    // Drops points beside or behind the player, judged by the player's facing and not the
    // camera's.
    if (glm::dot(player->forward(), p - player->position()) <= 0) return;

    const float W = float(Screen::width()), H = float(Screen::height());
    const Vector3 vp = cam->WorldToViewportPoint(p);
    // Viewport y grows upwards and GUI y downwards, hence the flip: 0.9 on a screen 1000 high
    // becomes 100.
    float x = vp.x * W, y = (1 - vp.y) * H;
    // With no arrow to stand in for it, the icon is held inside the screen edges.
    if (!info.arrow.ShowArrow) {
        x = M::Clamp(x, clampBorder, W - clampBorder);
        y = M::Clamp(y, clampBorder, H - clampBorder);
    }

    const float d = glm::distance(player->position(), p);
    // With the default m_MaxSize of 50, Decreasing scales from 1.9 at distance 0 to 3.7 at 50 and
    // beyond, and Increasing from 1.9 down to 0.1.
    const float e = d > info.m_MaxSize ? 50.0f : d;
    float s = IconSize;
    if (info.m_TypeHud == HWPType::Decreasing) s = (e + 50) / 25 * 0.9f + 0.1f;
    if (info.m_TypeHud == HWPType::Increasing) s = (50 - e) / 25 * 0.9f + 0.1f;
    const float texW = info.m_Icon ? float(info.m_Icon->width) : 0.0f;
    const float texH = info.m_Icon ? float(info.m_Icon->height) : 0.0f;
    const float w = std::min(s * texW, info.m_MaxSize), h = std::min(s * texH, info.m_MaxSize);

    if (info.isPalpitin) Palpating(info);
    GUI::color = info.color;
    GUI::DrawTexture(Rect(x - w / 2, y - h / 2, w, h), info.m_Icon);

    if (!info.ShowDistance && info.text.empty()) return;
    const std::string text = MarkText(info, d, false);
    const Vector2 size = TextStyle.CalcSize(text);
    // The text is centred 10 pixels right of the icon's middle and 5 pixels above its top edge.
    GUI::Label(Rect(x - size.x / 2 + 10, y - size.y / 2 - (h / 2 + 5), size.x, size.y), text, TextStyle);
}

void HWPManager::OffScreen(HWPInfo& info) {
    Transform* target = info.m_Target.Get();
    const Camera* cam = HWPUtility::mCamera();
    const FollowType ft = A::FollowType();
    const bool arrowMark = info.arrow.ArrowIcon && info.arrow.ShowArrow && IsPlaying() && !info.character;
    // At most showFollowLive characters that are not yet counted as kills get arrows.
    const bool characterMark = IsLive(info) &&
                               GameController::Kills + A::GC()->showFollowLive >= int(A::Characters().size()) &&
                               ft != FollowType::Follow && ft != FollowType::Hud;
    // With ten characters and showFollowLive at 3, characterMark can first hold at 7 kills, as 7 +
    // 3 reaches 10.
    if (!arrowMark && !characterMark) return;
    if (HWPUtility::isOnScreen(HWPUtility::ScreenPosition(target), target)) {
        GUI::color = Color::White();
        return;
    }

    const float W = float(Screen::width()), H = float(Screen::height());
    const Transform* ct = cam->transform();
    // In camera space x is right and y is up however the camera is turned, so the direction maps
    // straight to the screen.
    Vector3 dir = ct->InverseTransformDirection(target->position() + info.arrow.ArrowOffset - ct->position());
    const float len = glm::length(dir);
    dir = len > 1e-5f ? dir / len : Vector3(0);
    // The factor 20 / 5 pushes small deviations outwards: dir.x of 0.25 at aspect 2 gives 0.5 +
    // 0.5, the right edge.
    const float sx = (dir.x / 5 * 20 / cam->aspect() + 0.5f) * W;
    const float sy = (1 - (dir.y / 5 * 20 + 0.5f)) * H;

    // Straight behind the camera there is no screen direction: the arrow points down, as
    // GetPivot puts it at the bottom centre.
    float a = 90;
    // If only the x offset is zero, the division gives an infinity, whose arctangent is a proper
    // 90 or -90 degrees.
    if (sx != W / 2 || sy != H / 2) {
        a = std::atan((sy - H / 2) / (sx - W / 2)) * 180.0f / 3.141593f;
        // The arctangent covers only the right half. A point 100 left and 100 below the centre
        // gives -45, and adding 180 makes it 135, down and to the left.
        if (sx < W / 2) a += 180;
    }
    const Vector2 border = HWPUtility::GetPivot(sx, sy, info.arrow.size);
    const Vector2 toward(M::Cos(a), M::Sin(a));

    GUI::color = info.color;
    if (info.isPalpitin) Palpating(info);
    const Matrix4 saved = GUI::matrix;
    const Vector2 arrowAt = border - toward * offScreenArrowDis;
    // The picture points down, which is 90 degrees here, so a target to the right (a = 0) needs a
    // turn of -90.
    GUIUtility::RotateAroundPivot(a - 90, arrowAt);
    const float as = info.arrow.size;
    GUI::DrawTexture(Rect(arrowAt.x - as / 2, arrowAt.y - as / 2, as, as), info.arrow.ArrowIcon);
    // Put back before the icon and the distance text, which must stay upright.
    GUI::matrix = saved;

    const float O = OffScreenIconSize, r = HWPUtility::RetineAspect();
    // The rectangle is placed by its top left corner, so the right and bottom limits also leave
    // room for the icon's own size.
    const float ix = M::Clamp(border.x, 20.0f, W - O - 20), iy = M::Clamp(border.y, 20.0f, H - O - 20);
    GUI::DrawTexture(Rect(ix * r, iy * r, O * r, O * r), info.m_Icon);

    // The two PointerOff types keep the arrow and icon but draw no text.
    if (ft != FollowType::FollowPointerOff && ft != FollowType::HudPointerOff) {
        if (info.ShowDistance) {
            const float d = glm::distance(LocalPlayer->position(), target->position());
            const std::string text = MarkText(info, d, true);
            const Vector2 ts = TextStyle.CalcSize(text);
            const float cx = M::Clamp(border.x, ts.x + O + 30, W - O - 10 - ts.x);
            const float cy = M::Clamp(border.y, ts.y + O + 35, H - ts.y - O - 20);
            GUI::Label(Rect((cx - ts.x / 2) * r, (cy - ts.y / 2) * r, ts.x * r, ts.y * r), text, TextStyle);
        } else if (!info.text.empty()) {
            const Vector2 nameAt = border - toward * offScreenNameDis;
            // A name without a distance turns with the arrow, so the matrix has to be restored
            // once more after the label.
            GUIUtility::RotateAroundPivot(a - 90, nameAt);
            const Vector2 ts = TextStyle.CalcSize(info.text) * r;
            GUI::Label(Rect(nameAt.x - ts.x / 2, nameAt.y - ts.y / 2, ts.x, ts.y), info.text, TextStyle);
            GUI::matrix = saved;
        }
    }
    // Leaves no tint behind for whatever is drawn next.
    GUI::color = Color::White();
}

}  // namespace pl
