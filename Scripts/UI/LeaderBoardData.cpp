#include "Scripts/UI/LeaderBoardData.h"

#include "Scripts/Main/A.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Other/Rnd.h"
#include "Scripts/Template/Character.h"

namespace pl {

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
