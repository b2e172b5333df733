// Leaderboard rows from the characters, the bots' name pool and the bot spawner's list.
#include <gtest/gtest.h>

#include <set>

#include "Scripts/Other/Rnd.h"
#include "Scripts/Template/BotSpawner.h"
#include "tests/game/GameTestSupport.h"

namespace pl {
namespace {

// Each test builds its own small cast through SpawnerWith, then checks the spawner's character
// list or the rows that LeaderBoardData hands out for it. Rows follow the order of that list, so
// the tests can address the player and the bots by index.
struct LeaderBoardDataTest : ::testing::Test, test::GameFixture {
    // A spawner placed in the scene with the given characters before it, and bots from a
    // template of its own.
    BotSpawner* SpawnerWith(int players, int sceneBots, int bots) {
        World::Get().BeginBuild();
        for (int i = 0; i < players; ++i) SceneObject::Create("Player")->AddComponent<Player>();
        for (int i = 0; i < sceneBots; ++i) SceneObject::Create("SceneBot")->AddComponent<Bot>();
        BotSpawner* bs = SceneObject::Create("BotSpawner")->AddComponent<BotSpawner>();
        World::Get().EndBuild();
        // The template has to be in place before CreateBots below, so that the bots come from this
        // bare object with only a Bot on it.
        bs->botPf = Template{"Main/Bot", [] {
                                 SceneObject* o = SceneObject::Create("Bot");
                                 o->AddComponent<Bot>();
                                 return o;
                             }};
        bs->CreateBots(bots);
        return bs;
    }
};

TEST_F(LeaderBoardDataTest, TheNamePool) {
    const std::vector<std::string>& names = A::Names();
    ASSERT_EQ(names.size(), 200u);
    std::multiset<std::string> all(names.begin(), names.end());
    std::set<std::string> twice;
    for (const std::string& n : names) {
        EXPECT_FALSE(n.empty());
        EXPECT_EQ(n.find(' '), std::string::npos) << n;
        // A name that occurs twice is met twice in the loop, but the set keeps it once. Two such
        // names account for the totals below: 198 distinct names plus 2 repeats make 200.
        if (all.count(n) == 2) twice.insert(n);
        EXPECT_LE(all.count(n), 2u) << n;
    }
    EXPECT_EQ(twice.size(), 2u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 198u);
}

TEST_F(LeaderBoardDataTest, WithoutCharactersNothingHappens) {
    LeaderBoardData::SetDatas();
    EXPECT_TRUE(LeaderBoardData::GetDatas().empty());
    LeaderBoardData::RemoveNames();
    BotSpawner* bs = World::Get().FindObjectOfType<BotSpawner>();
    ASSERT_NE(bs, nullptr) << "the first access creates the spawner";
    EXPECT_EQ(bs->n, 0);
    EXPECT_TRUE(bs->gameObject()->keptAcrossLoads());
}

TEST_F(LeaderBoardDataTest, TheSpawnerListsSceneCharactersThenItsBots) {
    BotSpawner* bs = SpawnerWith(1, 1, 3);
    ASSERT_EQ(bs->characters.size(), 5u);
    EXPECT_NE(dynamic_cast<Player*>(bs->characters[0].Get()), nullptr);
    EXPECT_EQ(bs->characters[1]->gameObject()->name, "SceneBot");
    // Index 0 is the player and 1 the scene bot, so 2 to 4 are the three bots from CreateBots,
    // which are under the spawner before any frame has run.
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(bs->characters[size_t(i)]->tf()->parent(), bs->tf());
        EXPECT_EQ(bs->characters[size_t(i)]->tf()->position(), Vector3(0));
    }
    Frame();
    EXPECT_EQ(bs->characters[1]->tf()->parent(), bs->tf()) << "a bot's first frame puts it under the spawner";
}

TEST_F(LeaderBoardDataTest, SetDatasGivesBotsDistinctNamesAndColours) {
    BotSpawner* bs = SpawnerWith(1, 0, 17);
    // A fixed seed makes the random picks the same on every run.
    Rnd::Seed(7);
    LeaderBoardData::SetDatas();  // the player has no row yet: it gets a bot row
    LeaderBoardData::SetPlayerData("Ann");
    // The second pass runs over rows that already exist, with the player's row now marked by
    // SetPlayerData. The checks below describe the state after this pass, which is why the name
    // expected is empty and not "Ann".
    LeaderBoardData::SetDatas();

    const LeaderBoardDatas rows = LeaderBoardData::GetDatas();
    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(rows[0].get(), bs->characters[0]->data.get()) << "rows are shared, not copied";
    EXPECT_TRUE(rows[0]->isPlayer);
    EXPECT_EQ(rows[0]->name, "") << "the player keeps its row kind and gets an empty name";
    EXPECT_EQ(rows[0]->col, A::GC()->playerCol);
    std::set<std::string> names;
    std::vector<Color> cols;
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_FALSE(rows[i]->isPlayer);
        EXPECT_TRUE(rows[i]->isLive);
        EXPECT_EQ(rows[i]->score, 0.0f);
        names.insert(rows[i]->name);
        // Each colour is compared with those of the earlier bots before it is stored, so every
        // pair is covered. The size check on cols at the end only counts the bots; for names, the
        // set's size itself proves that they differ.
        for (const Color& c : cols) EXPECT_FALSE(c == rows[i]->col);
        cols.push_back(rows[i]->col);
    }
    EXPECT_EQ(names.size(), 17u);
    EXPECT_EQ(cols.size(), 17u);
}

TEST_F(LeaderBoardDataTest, SetPlayerDataNeedsAPlayer) {
    // One scene bot and no SetDatas call: the list has one character, but nothing has given it a
    // row, so its entry stays null.
    SpawnerWith(0, 1, 0);
    LeaderBoardData::SetPlayerData("Nobody");
    const LeaderBoardDatas rows = LeaderBoardData::GetDatas();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], nullptr) << "no player: no row given";
}

}  // namespace
}  // namespace pl
