/*
 * Checks how Lyr converts between layers, bit masks and names, and how Mat sets up rendering modes
 * and finds a material on an object. The name lookups need GameLayers::SetUp to have run first,
 * while the bit conversions do not. The rendering modes are all applied to one material, so each
 * of them has to undo what the one before it switched on.
 */
#include "Scripts/Other/Lyr.h"
#include "Scripts/Other/Mat.h"
#include "content/GameLayers.h"

#include <gtest/gtest.h>

#include "engine/physics/Layers.h"
#include "engine/render/Renderer.h"
#include "tests/support/Recording.h"

using namespace pl;

TEST(LayerHelpers, MasksAndNamesRoundTrip) {
    struct Case {
        int layer, mask;
    };
    // Only the low five bits of the layer count: 35 acts as 35 - 32 = 3, and -1 acts as 31. The
    // mask of layer 31 is the sign bit, so as an int it is negative.
    for (const Case& c : {Case{0, 1}, Case{3, 8}, Case{31, int(0x80000000u)}, Case{35, 8}, Case{-1, int(0x80000000u)}})
        EXPECT_EQ(Lyr::LayerLm(c.layer), c.mask) << "LayerLm(" << c.layer << ")";
    EXPECT_EQ(Lyr::LmLayer(8), 3);
    EXPECT_EQ(Lyr::LmLayer(int(0x80000000u)), 31);
    EXPECT_EQ(Lyr::LmLayer(8 | 32), 3) << "several bits: the lowest";
    // An empty mask has no lowest bit, and -1 cannot be mistaken for layer 0.
    EXPECT_EQ(Lyr::LmLayer(0), -1);

    GameLayers::SetUp();
    EXPECT_EQ(Lyr::NameLayer("Car"), GameLayers::Car);
    EXPECT_EQ(Lyr::NameLm("Car"), 1 << GameLayers::Car);
    EXPECT_EQ(Lyr::LayerName(GameLayers::Ground), "Ground");
    EXPECT_EQ(Lyr::LmName(1 << GameLayers::Cell), "Cell");
    EXPECT_EQ(Lyr::NameLayer("No such layer"), -1);
    EXPECT_EQ(Lyr::NameLm("No such layer"), 0) << "an unknown name has an empty mask, not layer 31's";
}

TEST(MaterialModes, RenderingModesSetBlendDepthKeywordsAndQueue) {
    struct Case {
        RenderingMode mode;
        BlendFactor src, dst;
        bool zWrite, alphaTest, alphaBlend, premultiply;
        int queue;
    };
    // At most one keyword is on per mode. Fade and Transparent share their queue and destination
    // factor and differ in the source factor and the keyword.
    const Case cases[] = {
        {RenderingMode::Opaque, BlendFactor::One, BlendFactor::Zero, true, false, false, false, -1},
        {RenderingMode::Cutout, BlendFactor::One, BlendFactor::Zero, true, true, false, false, 2450},
        {RenderingMode::Fade, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, false, false, true, false, 3000},
        {RenderingMode::Transparent, BlendFactor::One, BlendFactor::OneMinusSrcAlpha, false, false, false, true, 3000},
    };
    // Declared outside the loop, so a keyword left over from Cutout would show up in the Fade row.
    Material m;
    for (const Case& c : cases) {
        Mat::RenMode(&m, c.mode);  // modes are applied one after another on the same material
        const int i = int(c.mode);
        EXPECT_EQ(m.srcBlend(), c.src) << i;
        EXPECT_EQ(m.dstBlend(), c.dst) << i;
        EXPECT_EQ(m.zWrite(), c.zWrite) << i;
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), c.alphaTest) << i;
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), c.alphaBlend) << i;
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), c.premultiply) << i;
        EXPECT_EQ(m.renderQueue, c.queue) << i;
    }
    EXPECT_TRUE(m.transparent());
    // A value outside the four modes leaves the material as it was.
    Mat::RenMode(&m, RenderingMode(7));
    // The values still expected here are those of Transparent, the last row of the table.
    EXPECT_EQ(m.renderQueue, 3000);
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
}

TEST(MaterialModes, FindNameMatchesTheStartOfAMaterialName) {
    test::WorldFixture world;
    SceneObject* o = SceneObject::Create("Body");
    auto* r = o->AddComponent<MeshRenderer>();
    auto body = std::make_shared<Material>();
    body->name = "CarBody (Instance)";
    auto glass = std::make_shared<Material>();
    glass->name = "Glass";
    // Glass comes second, so finding it shows that the search goes past the first material.
    r->materials = {body, glass};
    EXPECT_EQ(Mat::FindName(o, "Glass"), glass);
    // The stored name goes on after "CarBody", which is why an exact comparison would miss it.
    EXPECT_EQ(Mat::FindName(o, "CarBody"), body);
    EXPECT_EQ(Mat::FindName(o, "Wheel"), nullptr);
    EXPECT_EQ(Mat::FindName(SceneObject::Create("Bare"), "Glass"), nullptr) << "no renderer";
}
