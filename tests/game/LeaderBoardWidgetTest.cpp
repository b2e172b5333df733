// The leaderboard rows: sorting, the player's index, the row formats, and the widget's HUD and
// panel layouts with their colours.
#include <gtest/gtest.h>

#include "Scripts/UI/LeaderBoard.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "tests/game/GameTestSupport.h"

namespace pl {
namespace {

using Row = std::shared_ptr<LeaderBoardData>;

// Builds leaderboard rows by hand, feeds them to the board and reads back what its labels, images
// and rectangle show. Sorting, the player's index and formatting are checked on plain lists. The
// widget tests build a board in the scene, call Data and look at places, the row references the
// board gathers as its build ends. Data has two layouts, chosen by isHud: one pins the player in
// the last row, the other shrinks the panel to its entries. Rows are shared pointers, so a test
// can still flag or reuse a row after creating it.
Row MakeRow(const std::string& name, float score, bool live = true, bool player = false, Color col = Color(1, 0, 0, 1)) {
    return std::make_shared<LeaderBoardData>(name, score, score * 2, player, live, col);
}

std::vector<std::string> Names(const LeaderBoardDatas& d) {
    std::vector<std::string> out;
    for (const Row& r : d) out.push_back(r->name);
    return out;
}

struct LeaderBoardWidgetTest : ::testing::Test, test::GameFixture {
    // Created in the constructor as a component of a scene object; the colour test writes to its
    // fields to steer what Data paints.
    GameController* gc = nullptr;

    LeaderBoardWidgetTest() {
        // The row colours come from the game controller; one that never starts is enough.
        gc = SceneObject::Create("GameController")->AddComponent<GameController>();
        gc->SetEnabled(false);
    }

    // A board of `rows` rows, each an image with the labels name (0), score (1, 0) and
    // score2 (2), built as a scene is (the rows exist before the widget is created).
    LeaderBoard* Board(int rows, bool hud, float height = 500) {
        // The path fields must be assigned before EndBuild: the board resolves its rows as the
        // build closes, so a path set later would come too late to fill places.
        World::Get().BeginBuild();
        SceneObject* o = SceneObject::Create("LeaderBoard");
        RectTransform::Of(o)->SetSizeDelta({600, height});
        for (int i = 0; i < rows; ++i) {
            SceneObject* row = SceneObject::Create("Row" + std::to_string(i), o->transform());
            row->AddComponent<Image>();
            SceneObject::Create("Name", row->transform())->AddComponent<Text>();
            // The box puts the score label one level deeper than the other two, so its path takes
            // two steps.
            SceneObject* box = SceneObject::Create("ScoreBox", row->transform());
            SceneObject::Create("Score", box->transform())->AddComponent<Text>();
            SceneObject::Create("Score2", row->transform())->AddComponent<Text>();
        }
        auto* lb = o->AddComponent<LeaderBoard>();
        lb->isHud = hud;
        lb->nameChild = "0";
        lb->scoreChild = "1/0";
        lb->score2Child = "2";
        // One label carries both place and score, so ScoreAt tells which entry a row got and its
        // rank: "#8 3" is the eighth entry, with a score of 3.
        lb->scoreFormat = "#(place) (score)";
        World::Get().EndBuild();
        return lb;
    }

    // Reads the row object's own active flag, so the result does not depend on whether the board
    // above it is active.
    static bool Shown(const LeaderBoard* lb, int i) { return lb->places[size_t(i)].bgImg->gameObject()->activeSelf(); }
    static std::string NameAt(const LeaderBoard* lb, int i) { return lb->places[size_t(i)].nameTxt->text; }
    static std::string ScoreAt(const LeaderBoard* lb, int i) { return lb->places[size_t(i)].scoreTxt->text; }
};

TEST_F(LeaderBoardWidgetTest, SortPutsLiveRowsFirstEachByScore) {
    // The row that is out has the highest score, 9, yet must end last: being live outranks the
    // score.
    LeaderBoardDatas d = {MakeRow("a", 3), MakeRow("out", 9, false), MakeRow("b", 7)};
    LeaderBoardData::Sort(d);
    EXPECT_EQ(Names(d), (std::vector<std::string>{"b", "a", "out"}));

    // The two live rows tie at 5 and keep their given order, y before w, so the sort has to be
    // stable. The rows that are out are ordered by score among themselves, 4 before 1.
    d = {MakeRow("x", 1, false), MakeRow("y", 5), MakeRow("z", 4, false), MakeRow("w", 5)};
    LeaderBoardData::Sort(d);
    EXPECT_EQ(Names(d), (std::vector<std::string>{"y", "w", "z", "x"}));

    EXPECT_EQ(LeaderBoardData::PlayerIdx(d), -1);
    // After the sort, index 2 is z, which is out; PlayerIdx still reports it, so it looks at the
    // flag alone and stops at the first match.
    d[2]->isPlayer = true;
    d[3]->isPlayer = true;
    EXPECT_EQ(LeaderBoardData::PlayerIdx(d), 2) << "the first player's row";
    LeaderBoardDatas none;
    LeaderBoardData::Sort(none);
    EXPECT_EQ(LeaderBoardData::PlayerIdx(none), -1);
}

TEST_F(LeaderBoardWidgetTest, FormatPutsInTheRowsValues) {
    const LeaderBoardData d("Ada", 12.5f, 3, true, true, Color());
    // Numbers appear without trailing zeros (12.5 and 3), and a placeholder is replaced wherever
    // it occurs, not just the first time.
    const std::pair<const char*, const char*> cases[] = {
        {"(name)", "Ada"},
        {"(place). (name): (score) / (score2)", "4. Ada: 12.5 / 3"},
        {"(name) & (name)", "Ada & Ada"},
        {"no placeholder", "no placeholder"},  // nothing appended
        {"", ""},
    };
    for (const auto& [format, shown] : cases) EXPECT_EQ(d.Format(format, 4), shown) << format;
    // An empty name still replaces its placeholder, leaving "[]" and not the literal "(name)".
    const LeaderBoardData unnamed("", 0, 0, false, true, Color());
    EXPECT_EQ(unnamed.Format("[(name)] (score)", 1), "[] 0");
}

TEST_F(LeaderBoardWidgetTest, RowsAreBuiltFromIndexPaths) {
    LeaderBoard* lb = Board(3, false);
    ASSERT_EQ(lb->places.size(), 3u);
    for (const LeaderBoardUIData& p : lb->places) {
        // The references are asserted, not just expected, because the lines below dereference
        // them.
        ASSERT_TRUE(p.bgImg && p.nameTxt && p.scoreTxt && p.score2Txt);
        EXPECT_EQ(p.scoreTxt->gameObject()->name, "Score") << "1/0: the first child of the second child";
    }
    lb->places[0].nameTxt->text = "Bob";
    lb->places[0].scoreTxt->text = "7";
    // The score2 label was never given a text, so the string ends right after its colon.
    EXPECT_EQ(lb->places[0].ToString(), "bgImg:Row0 (Image), nameTxt:Bob, scoreTxt:7, score2Txt:");

    SceneObject* root = lb->gameObject();
    // Commas and slashes both separate steps and spaces are ignored: child 2 of the board is Row2,
    // its child 1 is ScoreBox, and child 0 of that is Score.
    EXPECT_EQ(LeaderBoard::AtPath(root->transform(), "2, 1 / 0")->gameObject()->name, "Score");
    EXPECT_EQ(LeaderBoard::AtPath(root->transform(), ""), nullptr) << "an empty path is no path";
    // The board has three children, so index 7 is out of range and gives null.
    EXPECT_EQ(LeaderBoard::AtPath(root->transform(), "7"), nullptr);
}

TEST_F(LeaderBoardWidgetTest, APathThatLeadsNowhereIsLoggedAndBuildsNoRows) {
    std::vector<std::string> errors;
    // The listener holds a reference to the local list, so it has to be removed before the test
    // returns.
    const int id = Log::AddListener([&](LogKind k, const std::string& t) {
        if (k == LogKind::Error) errors.push_back(t);
    });
    World::Get().BeginBuild();
    SceneObject* o = SceneObject::Create("LeaderBoard");
    SceneObject::Create("Row", o->transform())->AddComponent<Image>();
    auto* lb = o->AddComponent<LeaderBoard>();  // paths left empty
    World::Get().EndBuild();
    Log::RemoveListener(id);
    EXPECT_TRUE(lb->places.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Row"), std::string::npos) << errors[0];
    // With places empty, Data must get through a non-empty list without indexing a row.
    lb->Data({MakeRow("a", 1)});  // no rows: nothing to fill
}

TEST_F(LeaderBoardWidgetTest, TheHudLayoutPinsThePlayerInTheLastRow) {
    struct Case {
        const char* what;
        int count;
        int playerRank;  // 1-based, 0: no player
        std::vector<std::string> rows;  // what each of the five rows shows ("" hidden)
    };
    const Case cases[] = {
        {"the player eighth of ten", 10, 8, {"#1 10", "#2 9", "#3 8", "#4 7", "#8 3"}},
        {"the player fifth", 10, 5, {"#1 10", "#2 9", "#3 8", "#4 7", "#5 6"}},
        {"the player third", 10, 3, {"#1 10", "#2 9", "#3 8", "#4 7", ""}},
        {"no player", 10, 0, {"#1 10", "#2 9", "#3 8", "#4 7", ""}},
        {"fewer entries than rows", 3, 2, {"#1 3", "#2 2", "#3 1", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new board for each case, so rows hidden by one case cannot affect the next.
        LeaderBoard* lb = Board(5, true);
        LeaderBoardDatas d;  // n<count> first, scores count down to 1
        for (int i = c.count; i >= 1; --i) d.push_back(MakeRow("n" + std::to_string(i), float(i)));
        // The list is still in descending order here, so rank 8 is index 7; the flag must be set
        // before the reversal moves that row.
        if (c.playerRank) d[size_t(c.playerRank - 1)]->isPlayer = true;
        std::reverse(d.begin(), d.end());  // handed over unsorted
        lb->Data(d);
        // With ten entries, rank r has score 11 - r, so the player at rank 8 shows "#8 3" in the
        // fifth row. A player already in the first four rows is not repeated, and the fifth row is
        // hidden.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Shown(lb, i), !c.rows[size_t(i)].empty()) << "row " << i + 1;
            if (Shown(lb, i)) {
                EXPECT_EQ(ScoreAt(lb, i), c.rows[size_t(i)]) << "row " << i + 1;
            }
        }
        EXPECT_EQ(d.front()->name, "n1") << "the caller's list is left as it was";
    }
}

TEST_F(LeaderBoardWidgetTest, TheHudLayoutHidesRowsThatAreOut) {
    LeaderBoard* lb = Board(3, true);
    lb->Data({MakeRow("a", 5), MakeRow("b", 4, false), MakeRow("c", 3, false)});
    EXPECT_TRUE(Shown(lb, 0));
    EXPECT_FALSE(Shown(lb, 1));
    EXPECT_FALSE(Shown(lb, 2));
}

TEST_F(LeaderBoardWidgetTest, ThePanelLayoutFoldsToItsEntries) {
    LeaderBoard* lb = Board(5, false, 500);
    lb->Data({MakeRow("a", 1), MakeRow("b", 3), MakeRow("c", 2)});
    // Three entries on five rows: 500 × 3 / 5 = 300.
    EXPECT_FLOAT_EQ(RectTransform::Of(lb->gameObject())->rect().height, 300) << "3/5 of its height";
    EXPECT_FLOAT_EQ(RectTransform::Of(lb->gameObject())->rect().width, 600);
    EXPECT_EQ(NameAt(lb, 0), "b");
    // The place is passed as 0 in this layout, so a format that contains it prints "#0".
    EXPECT_EQ(ScoreAt(lb, 0), "#0 3") << "no places on a panel";
    EXPECT_TRUE(Shown(lb, 2));
    EXPECT_FALSE(Shown(lb, 3));
    EXPECT_FALSE(Shown(lb, 4));

    // An out row is hidden; every call scales the current height again.
    lb->Data({MakeRow("a", 1), MakeRow("out", 3, false)});
    // The height starts from the 300 left by the first call: 300 × 2 / 5 = 120. The row that is
    // out counts towards the height although it is hidden.
    EXPECT_FLOAT_EQ(RectTransform::Of(lb->gameObject())->rect().height, 120);
    EXPECT_TRUE(Shown(lb, 0));
    EXPECT_FALSE(Shown(lb, 1));

    LeaderBoard* empty = Board(5, false, 500);
    empty->Data(LeaderBoardData::GetDatas());  // no characters in the scene
    EXPECT_FLOAT_EQ(RectTransform::Of(empty->gameObject())->rect().height, 0);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Shown(empty, i));
}

TEST_F(LeaderBoardWidgetTest, RowColoursFollowTheLayoutAndTheControllersSettings) {
    const Color own(0.2f, 0.4f, 0.6f, 1);
    const Row player = MakeRow("me", 9, true, true, own);
    const Row bot = MakeRow("bot", 8, true, false, own);
    // The four settings differ from each other and from the rows' own colour, so a match shows
    // which source was used.
    gc->LbhPlayerCol = Color(1, 1, 1, 0.5f);
    gc->LbhBotCol = Color(0, 0, 0, 0.5f);
    gc->LbgPlayerCol = Color(0.9f, 0.9f, 0.9f, 0.4f);
    gc->LbgBotCol = Color(0, 0, 0, 0);

    LeaderBoard* hud = Board(3, true);
    // Relies on isLbhBgColConst being true on a new controller; the test changes it only after
    // these checks.
    hud->Data({player, bot});
    EXPECT_EQ(hud->places[0].bgImg->color, gc->LbhPlayerCol) << "constant backgrounds";
    EXPECT_EQ(hud->places[0].nameTxt->color, own);
    EXPECT_EQ(hud->places[1].bgImg->color, gc->LbhBotCol);
    gc->isLbhBgColConst = false;
    hud->Data({player, bot});
    EXPECT_EQ(hud->places[0].bgImg->color, own) << "the roles swap";
    EXPECT_EQ(hud->places[0].nameTxt->color, gc->LbhPlayerCol);
    EXPECT_EQ(hud->places[1].nameTxt->color, gc->LbhBotCol);

    LeaderBoard* panel = Board(3, false);
    panel->Data({player, bot});
    EXPECT_EQ(panel->places[0].bgImg->color, gc->LbgPlayerCol);
    // A fully clear colour is still assigned to a background; it is only for names that clear
    // means "leave the label alone".
    EXPECT_EQ(panel->places[1].bgImg->color, gc->LbgBotCol);
    EXPECT_EQ(panel->places[1].nameTxt->color, own);
    gc->isLbgNameUseCol = false;  // a clear name colour leaves the label's own
    // A colour that neither the row nor the controller holds, so finding it after Data shows the
    // label was not painted.
    panel->places[1].nameTxt->color = Color(0.3f, 0.3f, 0.3f, 1);
    panel->Data({player, bot});
    EXPECT_EQ(panel->places[1].nameTxt->color, Color(0.3f, 0.3f, 0.3f, 1));
    EXPECT_EQ(panel->places[1].nameTxt->text, "bot");
}

}  // namespace
}  // namespace pl
