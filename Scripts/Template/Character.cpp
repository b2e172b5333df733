#include "Scripts/Template/Character.h"

#include <string>

#include "Scripts/Main/A.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Other/Crt.h"
#include "Scripts/Other/M.h"
#include "Scripts/Template/BotSpawner.h"
#include "Scripts/Template/Follow.h"
#include "Scripts/UI/HWP.h"
#include "Scripts/UI/HWPManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Font.h"

namespace pl {

namespace {

// Upper case for the letters the font carries: ASCII, Latin-1 and Latin Extended-A (names are
// typed by players, so "é" must become "É" too).
char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Pairs capital/small, even/odd, except 0x139..0x148 and 0x179..0x17E (odd/even) and a
        // few letters without a partner in the block.
        if (c == 0x131) return U'I';
        if (c == 0x138 || c == 0x149 || c == 0x17F) return c;
        const bool oddFirst = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddFirst) return (c % 2 == 0) ? c - 1 : c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    return c;
}

constexpr float kTagScale = 0.06f;  // tag sizes as a fraction of the screen width

}  // namespace

std::string Character::TagName(const std::string& name) {
    if (!A::GC()->isNameUppercase) return name;
    std::u32string u = Utf8ToU32(name);
    for (char32_t& c : u) c = Upper(c);
    return U32ToUtf8(u);
}

void Character::Init() { tf()->SetParent(A::BS()->tf()); }

void Character::CreateName(std::shared_ptr<LeaderBoardData> lbd) {
    data = std::move(lbd);
    const FollowType ft = A::FollowType();
    if (ft == FollowType::None || !data) return;
    const std::string name = TagName(data->name);
    const float width = float(Screen::width());

    hwp = GetComponent<HWP>();
    if (HWP* h = hwp.Get()) {
        h->info->arrow.size = kTagScale * width;
        // The style is the manager's, shared by every mark; a character without a manager in
        // the scene still gets its mark's text.
        if (HWPManager* m = HWPManager::Instance()) {
            m->TextStyle.fontSize = M::RoundInt(kTagScale * width);
            m->TextStyle.contentOffset = {0, -1.6f * kTagScale * width};
        }
        h->info->text = name;
        h->info->color = data->col;
        h->info->character = this;
    }

    if (ft != FollowType::Follow && ft != FollowType::FollowPointer) return;
    // A character gets a new row at every level start and the player one more when the run
    // starts: the label made the first time is reused, so one name shows, not a stack of them.
    if (!followTmp) {
        SceneObject* label = Crt::Go<SceneObject>(World::Get().LoadTemplate("Main/FollowName"),
                                                  Tf(tf()->position()), "", A::GC()->tf());
        if (!label) return;
        if (Follow* f = label->GetComponent<Follow>()) f->followTf = tf();
        Transform* first = label->transform()->GetChild(0);
        followTmp = first ? first->gameObject()->GetComponent<TextMesh>() : nullptr;
    }
    if (TextMesh* t = followTmp.Get()) {
        t->text = name;
        t->color = data->col;
    }
}

void Character::RemoveName() {
    const FollowType ft = A::FollowType();
    if (ft == FollowType::None) return;
    if (HWP* h = hwp.Get()) {
        h->info->text = "";
        h->info->arrow.size = 0;
    }
    if (ft == FollowType::Follow || ft == FollowType::FollowPointer)
        if (TextMesh* t = followTmp.Get()) t->text = "";
}

void Character::AddScore(const Vector3& pos, int dScore, float time) {
    const Template score = World::Get().LoadTemplate("Main/AddScore");
    const Vector3 at = pos == Vector3(0) ? tf()->position() : pos;
    SceneObject* o = Crt::DstGo<SceneObject>(score, Tf(at), time, "", A::GC()->tf());
    if (!o) return;
    Transform* first = o->transform()->GetChild(0);
    if (TextMesh* t = first ? first->gameObject()->GetComponent<TextMesh>() : nullptr)
        t->text = "+" + std::to_string(dScore);
}

}  // namespace pl
