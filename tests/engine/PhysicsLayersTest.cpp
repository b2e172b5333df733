// Layer names, masks and the collision matrix.
#include <gtest/gtest.h>

#include "tests/support/TestLayers.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

using namespace pl;

namespace {

using namespace pl::test;

// Counts the errors logged during a test, with echo off so that expected ones are not printed. The
// listener is added after NameTestLayers, so only messages from the test body count. It captures
// this, so TearDown has to remove it before the fixture is destroyed.
class PhysicsLayers : public ::testing::Test {
protected:
    int errors = 0;
    int listener = 0;
    void SetUp() override {
        Physics::ResetToDefaults();
        NameTestLayers();
        Log::SetEcho(false);
        listener = Log::AddListener([this](LogKind k, const std::string&) { errors += k == LogKind::Error; });
    }
    void TearDown() override {
        Log::RemoveListener(listener);
        Log::SetEcho(true);
        Physics::ResetToDefaults();
    }
};

TEST_F(PhysicsLayers, BuiltInAndDefinedNames) {
    struct Case {
        int layer;
        const char* name;
    };
    // Layers 8 to 11 get their names from NameTestLayers in SetUp; the lower ones are built in.
    const Case cases[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
                          {8, "Player"},     {9, "Pickup"},          {10, "Wall"},         {11, "Probe"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Layers::LayerToName(c.layer), c.name);
        EXPECT_EQ(Layers::NameToLayer(c.name), c.layer);
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
    }
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    // Unnamed layers read back as an empty string, yet looking up an empty string must not find
    // one of them.
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::NameToLayer("car"), -1);  // names are case-sensitive
}

TEST_F(PhysicsLayers, DefineAndAddNameLayers) {
    EXPECT_TRUE(Layers::Define(20, "Coins"));
    EXPECT_EQ(Layers::NameToLayer("Coins"), 20);
    EXPECT_TRUE(Layers::Define(20, "Gems"));  // renaming a user layer
    EXPECT_EQ(Layers::NameToLayer("Coins"), -1);
    EXPECT_EQ(errors, 0);

    // Refused: built-in layers, numbers out of range, a name already taken.
    EXPECT_FALSE(Layers::Define(2, "Rays"));
    EXPECT_FALSE(Layers::Define(32, "Far"));
    EXPECT_FALSE(Layers::Define(-1, "Neg"));
    EXPECT_FALSE(Layers::Define(21, "Player"));
    // One error for each of the four refusals, and the refused calls leave the existing names as
    // they were.
    EXPECT_EQ(errors, 4);
    EXPECT_EQ(Layers::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(Layers::LayerToName(21), "");

    // Add hands out the first free layer from 8 on, and finds existing names.
    EXPECT_EQ(Layers::Add("Fx"), 12);
    // Layers 8 to 11 are taken by the test names, so the first free one is 12. Adding the same
    // name again returns its layer instead of using up another.
    EXPECT_EQ(Layers::Add("Fx"), 12);
    EXPECT_EQ(Layers::Add("Player"), 8);
    EXPECT_TRUE(Layers::Define(12, ""));  // an empty name frees the layer
    EXPECT_EQ(Layers::NameToLayer("Fx"), -1);
    // Fills each remaining free layer so that the next Add has nowhere to go. Layers already named
    // are skipped, which keeps "Gems" on 20 for the reset check below.
    for (int i = 12; i < 32; ++i)
        if (Layers::LayerToName(i).empty()) Layers::Define(i, "L" + std::to_string(i));
    // Drops the four errors counted above, so the next check sees only the one from the failed
    // Add.
    errors = 0;
    EXPECT_EQ(Layers::Add("OneTooMany"), -1);
    EXPECT_EQ(errors, 1);

    // A reset keeps the built-in names only.
    Physics::ResetToDefaults();
    EXPECT_EQ(Layers::NameToLayer("Gems"), -1);
    EXPECT_EQ(Layers::LayerToName(8), "");
    EXPECT_EQ(Layers::LayerToName(2), "Ignore Raycast");
}

TEST_F(PhysicsLayers, MasksFromNames) {
    EXPECT_EQ(LayerMask::GetMask({"Player", "Pickup"}), (1 << 8) | (1 << 9));
    EXPECT_EQ(LayerMask::GetMask({"Default"}), 1);
    // An unknown name adds no bit. Its lookup result of -1 must not reach the mask, where -1 would
    // mean every layer.
    EXPECT_EQ(LayerMask::GetMask({"Unknown", "Wall"}), 1 << 10);
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Probe"}), 1 << 11);
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{}), 0);
    // Layer 31 is the sign bit of an int, so the expected value is shifted as unsigned and then
    // converted. Layer 32 has no bit and gives an empty mask.
    EXPECT_EQ(LayerMask::Of(31), int(1u << 31));
    EXPECT_EQ(LayerMask::Of(32), 0);
    EXPECT_TRUE(LayerMask::Contains(Physics::DefaultRaycastLayers, kPlayer));
    EXPECT_TRUE(LayerMask::Contains(Physics::DefaultRaycastLayers, 31));
    EXPECT_FALSE(LayerMask::Contains(Physics::DefaultRaycastLayers, Layers::IgnoreRaycast));
    // LayerMask converts from and to a plain int mask without changing the bits.
    LayerMask m = LayerMask::GetMask({"Player"});
    EXPECT_EQ(int(m), 1 << 8);
}

TEST_F(PhysicsLayers, CollisionMatrixIsSymmetricAndResettable) {
    // Every pair of layers meets until the game says otherwise.
    for (int a = 0; a < Layers::Count; ++a)
        for (int b = 0; b < Layers::Count; ++b) ASSERT_FALSE(Physics::GetIgnoreLayerCollision(a, b)) << a << "," << b;

    // Set in one order and read in the other, since a pair has a single setting. The layer's
    // pairing with itself stays untouched.
    Physics::IgnoreLayerCollision(3, 30);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(30, 3));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
    Physics::IgnoreLayerCollision(30, 3, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 30));

    Physics::IgnoreLayerCollision(0, 40);
    EXPECT_EQ(errors, 1);
    // An out-of-range layer logs an error when set, but reading it just reports that nothing is
    // ignored.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 40));

    // Ignores a pair first so that the reset has something to undo.
    Physics::IgnoreLayerCollision(kPlayer, kPickup);
    Physics::ResetToDefaults();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kPlayer, kPickup));
}

}  // namespace
