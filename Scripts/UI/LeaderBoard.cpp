/*
 * Binds label objects to rows once, then fills them from score records on request. Awake walks the
 * child objects and stores their image and texts in places; until that has succeeded, Data finds
 * no rows and draws nothing. Data ranks a copy of the list, decides which record belongs in which
 * row for the HUD or panel layout, and passes each row to LeaderBoardUIDataActive, which switches,
 * colours and writes it.
 */
#include "Scripts/UI/LeaderBoard.h"

#include <algorithm>
#include <cctype>

#include "Scripts/Main/A.h"
#include "Scripts/Main/GameController.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"

namespace pl {

std::string LeaderBoardUIData::ToString() const {
    std::string out;
    auto add = [&out](const char* key, const std::string& value) {
        if (!out.empty()) out += ", ";
        out += key + value;
    };
    if (const Image* i = bgImg.Get()) add("bgImg:", i->gameObject()->name + " (Image)");
    if (const Text* t = nameTxt.Get()) add("nameTxt:", t->text);
    if (const Text* t = scoreTxt.Get()) add("scoreTxt:", t->text);
    if (const Text* t = score2Txt.Get()) add("score2Txt:", t->text);
    return out;
}

Transform* LeaderBoard::AtPath(Transform* from, const std::string& path) {
    Transform* t = from;
    bool any = false;
    // A run of digits is one index and other characters are skipped: "1/0" goes to child 1, then
    // to that child's child 0, and "12" means child 12.
    for (size_t i = 0; i < path.size() && t;) {
        if (!std::isdigit(static_cast<unsigned char>(path[i]))) {
            ++i;
            continue;
        }
        long idx = 0;
        while (i < path.size() && std::isdigit(static_cast<unsigned char>(path[i])))
            idx = std::min(idx * 10 + (path[i++] - '0'), 1L << 30);
        t = t->GetChild(int(idx));
        any = true;
    }
    // Without this flag a path with no digits would return the starting transform itself.
    return any ? t : nullptr;
}

void LeaderBoard::Awake() {
    places.clear();
    // Rows gather in a local list and reach places only when all are complete, so an error leaves
    // the board empty, not half built. An empty path counts as an error too, so all three must be
    // set. A child without a Text is accepted, and its label is skipped later.
    std::vector<LeaderBoardUIData> rows;
    for (Transform* row : tf()->children()) {
        Text* labels[3] = {nullptr, nullptr, nullptr};
        const std::string* paths[3] = {&nameChild, &scoreChild, &score2Child};
        for (int k = 0; k < 3; ++k) {
            Transform* at = AtPath(row, *paths[k]);
            if (!at) {
                Log::Error("LeaderBoard '" + go()->name + "': row '" + row->gameObject()->name + "' has no child at '" +
                           *paths[k] + "'");
                return;
            }
            labels[k] = at->gameObject()->GetComponent<Text>();
        }
        rows.emplace_back(row->gameObject()->GetComponent<Image>(), labels[0], labels[1], labels[2]);
    }
    places = std::move(rows);
}

void LeaderBoard::Data(const LeaderBoardDatas& datas) {
    // Copies the pointers, not the records: sorting leaves the caller's order alone.
    LeaderBoardDatas sorted = datas;
    LeaderBoardData::Sort(sorted);
    const int n = int(places.size());
    const int count = int(sorted.size());
    auto live = [&](int i) { return sorted[size_t(i)] && sorted[size_t(i)]->isLive; };

    if (isHud) {
        // With 4 rows and the player at index 6, rows 0 to 2 show ranks 1 to 3 and the last row
        // shows the player as 7. With the player at index 1 the last row is hidden, as row 1
        // already shows them.
        const int p = LeaderBoardData::PlayerIdx(sorted);
        for (int i = 0; i < n; ++i) {
            if (i >= count)
                LeaderBoardUIDataActive(i, false, 0, nullptr);
            else if (i < n - 1)
                LeaderBoardUIDataActive(i, live(i), i + 1, sorted[size_t(i)].get());
            else  // the last row shows the player when ranked here or below, with the true rank
                LeaderBoardUIDataActive(i, live(i) && p >= i, p + 1, p >= 0 ? sorted[size_t(p)].get() : nullptr);
        }
        return;
    }

    if (n > 0) {
        // Shrinks to the rows in use; each call scales the current height again.
        RectTransform* rt = RectTransform::Of(go());
        // A height of 500 with 5 rows and 3 records becomes 300; with more records than rows the
        // height stays.
        const float h = rt->rect().height / float(n) * float(std::min(count, n));
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
    }
    for (int i = 0; i < n; ++i) {
        const bool shown = i < count && live(i);
        LeaderBoardUIDataActive(i, shown, 0, shown ? sorted[size_t(i)].get() : nullptr);
    }
}

void LeaderBoard::LeaderBoardUIDataActive(int idx, bool active, int place, const LeaderBoardData* data) {
    if (idx < 0 || idx >= int(places.size())) return;
    LeaderBoardUIData& row = places[size_t(idx)];
    Image* bg = row.bgImg.Get();
    // Visibility goes through the background's object alone, so a row without an image is never
    // switched on or off here.
    if (bg) bg->gameObject()->SetActive(active && data);
    if (!active || !data) return;

    const GameController* gc = A::GC();
    const bool player = data->isPlayer;
    Color bgCol, nameCol;
    if (isHud) {
        // The flag swaps two colours between background and name: the fixed player or bot colour,
        // and the record's own.
        const Color fixed = player ? gc->LbhPlayerCol : gc->LbhBotCol;
        bgCol = gc->isLbhBgColConst ? fixed : data->col;
        nameCol = gc->isLbhBgColConst ? data->col : fixed;
    } else {
        bgCol = player ? gc->LbgPlayerCol : gc->LbgBotCol;
        // Clear serves as a marker for "leave the label's colour as it is", tested below before
        // the name is coloured.
        nameCol = gc->isLbgNameUseCol ? data->col : Color::Clear();
    }
    if (bg) bg->color = bgCol;
    if (Text* t = row.nameTxt.Get()) {
        if (!(nameCol == Color::Clear())) t->color = nameCol;
        t->text = data->Format(nameFormat, place);
    }
    if (Text* t = row.scoreTxt.Get()) t->text = data->Format(scoreFormat, place);
    if (Text* t = row.score2Txt.Get()) t->text = data->Format(score2Format, place);
}

}  // namespace pl
