// The persistent data store: the twelve keys, their defaults and stored forms, typed reads and
// writes and their errors.
#include <gtest/gtest.h>

#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "tests/game/GameTestSupport.h"

namespace pl {
namespace {

using namespace ExtensionTypeCast;

struct DataStoreTest : ::testing::Test, test::GameFixture {};

TEST_F(DataStoreTest, FreshStoreReadsEveryDefault) {
    EXPECT_TRUE(B(Data::IsWin));
    EXPECT_EQ(F(Data::Score), 0.0f);
    EXPECT_EQ(F(Data::Best), 0.0f);
    EXPECT_EQ(I(Data::Level), 1);
    EXPECT_EQ(I(Data::Diamond), 0);
    EXPECT_EQ(I(Data::Coin), 0);
    EXPECT_EQ(Str(Data::PlayerName), "Player");
    EXPECT_TRUE(B(Data::IsVibration));
    EXPECT_EQ(I(Data::PlayerSkinIdx), 0);
    EXPECT_EQ(I(Data::LevelIdx), -1);
    EXPECT_FALSE(B(Data::IsSlower));
    EXPECT_EQ(I(Data::LvlRndIdx), 0);
    EXPECT_EQ(Str(Data::Stars), "");
    EXPECT_TRUE(B(Data::IsSound));
    EXPECT_EQ(GameController::Datas().size(), 14u);
    // Runs after the reads above, so it also proves that falling back to a default does not save
    // that default.
    for (Data d : EnumMembers<Data>::values) EXPECT_FALSE(Prefs::HasKey(ToString(d))) << "reads write nothing";
}

TEST_F(DataStoreTest, KeysAreTheMemberNames) {
    const char* names[] = {"IsWin",       "Score",         "Best",     "Level",    "Diamond",  "Coin",
                           "PlayerName",  "IsVibration",   "PlayerSkinIdx", "LevelIdx", "IsSlower", "LvlRndIdx",
                           "Stars",
                           "IsSound"};
    // Casting the index ties the list to the enum's order, so a member inserted or moved in Data
    // has to be matched here. DataFromKey must undo ToString for each of them.
    for (int i = 0; i < 14; ++i) {
        EXPECT_STREQ(ToString(Data(i)), names[i]);
        EXPECT_EQ(DataFromKey(names[i]), Data(i));
    }
    EXPECT_FALSE(DataFromKey("level").has_value()) << "case-sensitive";
    EXPECT_FALSE(DataFromKey("3").has_value()) << "the number is never a key";
}

TEST_F(DataStoreTest, EachTypeIsStoredInItsOwnForm) {
    ExtensionData::Set(Data::Score, 12.5f);
    // The fallback of -1 differs from both the default and the written value, so a missing entry
    // or one of another kind can't pass by accident.
    EXPECT_EQ(Prefs::GetFloat("Score", -1), 12.5f) << "a float entry, not text";
    EXPECT_EQ(F(Data::Score), 12.5f);
    EXPECT_EQ(std::get<float>(GameController::Datas().at(Data::Score)), 0.0f) << "Set leaves the defaults alone";

    ExtensionData::Set(Data::IsVibration, false);
    EXPECT_EQ(Prefs::GetInt("IsVibration", -1), 0);
    EXPECT_FALSE(B(Data::IsVibration));
    ExtensionData::Set(Data::IsWin, true);
    EXPECT_EQ(Prefs::GetInt("IsWin", -1), 1);

    ExtensionData::Set(Data::Level, 7);
    EXPECT_EQ(Prefs::GetInt("Level", -1), 7);
    ExtensionData::Set(Data::PlayerName, std::string("Ann Lee"));
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Ann Lee");
}

TEST_F(DataStoreTest, ABoolReadsTrueOnlyForOne) {
    // IsVibration defaults to true, so a false result shows that the stored number was read and
    // compared with 1, not replaced by the default or tested for being non-zero.
    for (int stored : {2, -1, 0}) {
        Prefs::SetInt("IsVibration", stored);
        EXPECT_FALSE(B(Data::IsVibration)) << stored;
    }
    Prefs::SetInt("IsSlower", 1);
    EXPECT_TRUE(B(Data::IsSlower));
}

TEST_F(DataStoreTest, AnEntryOfAnotherKindReadsAsTheDefault) {
    // The text is not converted: "9" under an int key gives the default 1, not 9. The same holds
    // below for an int under a float key, with no widening from 4 to 4.0.
    Prefs::SetString("Level", "9");
    EXPECT_EQ(I(Data::Level), 1);
    Prefs::SetInt("Score", 4);
    EXPECT_EQ(F(Data::Score), 0.0f);
}

TEST_F(DataStoreTest, WrongTypesAreCastErrorsAndWriteNothing) {
    // The type is checked before anything is written, so a failed Set leaves no entry behind.
    EXPECT_THROW(ExtensionData::Set(Data::Level, 3.0f), CastError);
    EXPECT_FALSE(Prefs::HasKey("Level"));
    // A bool is stored as an int, yet an int argument is still refused: the default's type
    // decides, not the stored form.
    EXPECT_THROW(ExtensionData::Set(Data::IsVibration, 0), CastError);
    EXPECT_THROW(ExtensionData::Set(Data::PlayerName, 5), CastError);
    EXPECT_THROW(F(Data::Level), CastError);
    EXPECT_THROW(I(Data::Score), CastError);
    EXPECT_THROW(B(Data::Coin), CastError);
    EXPECT_THROW(Str(Data::Level), CastError);
}

TEST_F(DataStoreTest, AKeyWithoutADefault) {
    // 42 lies outside the enum's members, so no default gives it a type. Set then does nothing, a
    // string read yields empty text, other typed reads throw, and Read returns no value.
    const Data unknown = Data(42);
    EXPECT_NO_THROW(ExtensionData::Set(unknown, 5));
    EXPECT_FALSE(Prefs::HasKey("42"));
    EXPECT_EQ(ExtensionData::Get<std::string>(unknown), "");
    EXPECT_THROW(ExtensionData::Get<int32_t>(unknown), CastError);
    EXPECT_FALSE(ExtensionData::Read(unknown).has_value());
}

TEST_F(DataStoreTest, ClearingTheStoreBringsTheDefaultsBack) {
    ExtensionData::Set(Data::Level, 12);
    ExtensionData::Set(Data::IsVibration, false);
    Prefs::DeleteAll();
    EXPECT_EQ(I(Data::Level), 1);
    EXPECT_TRUE(B(Data::IsVibration));
}

// The vector and colour kinds, on a table of their own (the game's keys use none of them).
struct VectorStoreTest : DataStoreTest {
    // Keys are borrowed from the game only as names. The type of each value here replaces the
    // key's usual kind, so IsWin holds a Vector2 whenever this table is passed.
    DataTable table = {{Data::IsWin, Vector2(1.5f, -2)},    {Data::Score, Vector2Int(3, -4)},
                       {Data::Best, Vector3(0, 0.25f, 10)}, {Data::Level, Vector3Int(1, 2, 3)},
                       {Data::Diamond, Vector4(1, 2, 3, 4)}, {Data::Coin, Color(0.12345f, 0.5f, 1, 1)}};
};

TEST_F(VectorStoreTest, VectorsAreStoredAsTheirTextForms) {
    ExtensionData::Set(Data::IsWin, Vector2(0.1f, 3), table);
    EXPECT_EQ(Prefs::GetString("IsWin"), "(0.1, 3)");
    EXPECT_EQ(ExtensionData::Get<Vector2>(Data::IsWin, table), Vector2(0.1f, 3));
    ExtensionData::Set(Data::Level, Vector3Int(-1, 0, 7), table);
    EXPECT_EQ(Prefs::GetString("Level"), "(-1, 0, 7)");
    ExtensionData::Set(Data::Coin, Color(1, 0.5f, 0, 1), table);
    EXPECT_EQ(Prefs::GetString("Coin"), "RGBA(1.000, 0.500, 0.000, 1.000)");
}

TEST_F(VectorStoreTest, AbsentEntriesComeBackThroughTheTextForm) {
    // Nothing has been stored yet, so these values come from the table but still pass through
    // formatting and parsing, which must lose nothing for them.
    EXPECT_EQ(ExtensionData::Get<Vector2>(Data::IsWin, table), Vector2(1.5f, -2));
    EXPECT_EQ(ExtensionData::Get<Vector2Int>(Data::Score, table), Vector2Int(3, -4));
    EXPECT_EQ(ExtensionData::Get<Vector3>(Data::Best, table), Vector3(0, 0.25f, 10));
    EXPECT_EQ(ExtensionData::Get<Vector4>(Data::Diamond, table), Vector4(1, 2, 3, 4));
    // A colour default keeps three decimals, as a stored one does.
    const Color c = ExtensionData::Get<Color>(Data::Coin, table);
    // 0.12345 is written with three decimals as 0.123 and parsed back; 0.98765 below rounds up to
    // 0.988 in the same way.
    EXPECT_FLOAT_EQ(c.r, 0.123f);
    ExtensionData::Set(Data::Coin, Color(0.98765f, 0, 0, 1), table);
    EXPECT_FLOAT_EQ(ExtensionData::Get<Color>(Data::Coin, table).r, 0.988f);
}

TEST_F(VectorStoreTest, ADamagedVectorEntryIsAParseError) {
    // The entry is of the right kind, a string, so the fallback used for a wrong kind does not
    // apply and the bad text surfaces as an error.
    Prefs::SetString("IsWin", "(a, 2)");
    EXPECT_THROW(ExtensionData::Get<Vector2>(Data::IsWin, table), ParseError);
    Prefs::SetString("IsWin", "");
    EXPECT_THROW(ExtensionData::Get<Vector2>(Data::IsWin, table), ParseError) << "no default is put in";
    EXPECT_THROW(ExtensionData::Set(Data::IsWin, Vector3(1, 2, 3), table), CastError);
}

}  // namespace
}  // namespace pl
