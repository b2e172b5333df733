#include "Scripts/UI/LeaderBoardData.h"

#include <algorithm>

#include "Scripts/Main/A.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Other/AHelpers.h"
#include "Scripts/Other/Rnd.h"
#include "Scripts/Template/Character.h"
#include "engine/core/Sort.h"

namespace pl {

void LeaderBoardData::Sort(LeaderBoardDatas& list) {
    // A row without a record counts as out, so it can't break the order.
    auto live = [](const std::shared_ptr<LeaderBoardData>& d) { return d && d->isLive; };
    auto score = [](const std::shared_ptr<LeaderBoardData>& d) { return d ? d->score : 0.0f; };
    pl::StableSort(list, [&](const auto& a, const auto& b) {
        if (live(a) != live(b)) return live(a);
        return score(a) > score(b);
    });
}

int LeaderBoardData::PlayerIdx(const LeaderBoardDatas& list) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->isPlayer) return int(i);
    return -1;
}

std::string LeaderBoardData::Format(const std::string& format, int place) const {
    return A::Format(format, std::string("(name)"), name, std::string("(score)"), score, std::string("(score2)"), score2,
                     std::string("(place)"), place);
}

LeaderBoardDatas LeaderBoardData::GetDatas() {
    LeaderBoardDatas out;
    for (const Ref<Character>& c : A::Characters())
        if (c) out.push_back(c->data);
    return out;
}

void LeaderBoardData::SetPlayerData(const std::string& name) {
    if (pl::Player* p = A::Player())
        p->CreateName(std::make_shared<LeaderBoardData>(name, 0.0f, 0.0f, true, true, A::GC()->playerCol));
}

void LeaderBoardData::SetDatas() {
    // A copy: CreateName may run scene code, and a destroyed character reads empty.
    const std::vector<Ref<Character>> characters = A::Characters();
    const int n = int(characters.size());
    const std::vector<std::string> names = Rnd::List(A::Names(), n);
    const std::vector<Color> cols = Rnd::List(A::GC()->botCols, n);
    for (int i = 0; i < n; ++i) {
        Character* c = characters[size_t(i)].Get();
        if (!c) continue;
        if (c->data && c->data->isPlayer) {
            SetPlayerData("");
            continue;
        }
        // The pools may hold fewer distinct values than there are characters; the picks then
        // stop short, and the rest draw with repetition.
        const std::string& name = size_t(i) < names.size() ? names[size_t(i)] : Rnd::List(A::Names());
        const Color col = size_t(i) < cols.size() ? cols[size_t(i)] : Rnd::List(A::GC()->botCols);
        c->CreateName(std::make_shared<LeaderBoardData>(name, 0.0f, 0.0f, false, true, col));
    }
}

void LeaderBoardData::RemoveNames() {
    const std::vector<Ref<Character>> characters = A::Characters();
    for (const Ref<Character>& c : characters)
        if (c) c->RemoveName();
}

}  // namespace pl
