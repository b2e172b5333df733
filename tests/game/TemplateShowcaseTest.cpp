// The template modes' resources, the "Showcase" scene running them together, and the one
// contact the parking game keeps with them: the leaderboard set-up at every level start walks
// the empty character list of a spawner made on first access, and nothing shows.
#include <gtest/gtest.h>

#include <set>

#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Template/BotRandomMoveController.h"
#include "Scripts/Template/BotSpawner.h"
#include "Scripts/Template/CamRot.h"
#include "Scripts/Template/Character.h"
#include "Scripts/Template/Follow.h"
#include "Scripts/Template/ForwardHouseSpawner.h"
#include "Scripts/Template/PrimitiveShape.h"
#include "Scripts/Template/RotModel.h"
#include "Scripts/UI/BlinkText.h"
#include "Scripts/UI/HWP.h"
#include "Scripts/UI/HWPManager.h"
#include "app/Cli.h"
#include "content/Content.h"
#include "content/scenes/ShowcaseScene.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "tests/game/TemplateTestSupport.h"

namespace pl {
namespace {

// Instantiates the resource templates and checks the components on them, runs the showcase scene
// for 90 frames with its behaviours working on each other, and loads the parking scene twice to
// see that its spawner stays empty. The base fixture supplies the frame stepping and the log
// lines, which let a test fail on an error that no object shows. Objects are counted by name as
// well as by component, so a leftover label is noticed even when its character is gone.
struct TemplateShowcaseTest : ::testing::Test, test::TemplateFixture {
    static int Named(const std::string& name) {
        int n = 0;
        // An object queued for destruction is still in the world's list until it is carried out,
        // so it is left out. The combined condition adds 0 or 1.
        for (SceneObject* o : World::Get().objects()) n += o->name == name && !o->destroyQueued();
        return n;
    }
};

TEST_F(TemplateShowcaseTest, TheResourcesHaveTheShapesTheCodeExpects) {
    World& w = World::Get();
    SceneObject* bot = w.Instantiate(w.LoadTemplate("Main/Bot"));
    ASSERT_NE(bot, nullptr);
    EXPECT_NE(bot->GetComponent<Bot>(), nullptr);
    EXPECT_NE(bot->GetComponent<BotRandomMoveController>(), nullptr);
    EXPECT_NE(bot->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(bot->GetComponent<HWP>(), nullptr);

    SceneObject* name = w.Instantiate(w.LoadTemplate("Main/FollowName"));
    ASSERT_NE(name, nullptr);
    EXPECT_NE(name->GetComponent<Follow>(), nullptr);
    // The text is on the first child, not on the root, so the order of the children is part of the
    // template's shape.
    EXPECT_NE(name->transform()->GetChild(0)->gameObject()->GetComponent<TextMesh>(), nullptr);

    SceneObject* score = w.Instantiate(w.LoadTemplate("Main/AddScore"));
    ASSERT_NE(score, nullptr);
    EXPECT_NE(score->transform()->GetChild(0)->gameObject()->GetComponent<TextMesh>(), nullptr);

    SceneObject* effect = w.Instantiate(w.LoadTemplate("Main/Effect"));
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->GetComponent<ParticleSystem>(), nullptr);
    EXPECT_TRUE(effect->GetComponent<Renderer>()->sharedMaterial()) << "Crt::Effect tints it";

    const std::vector<Template> shop = test::ContentHouses();
    ASSERT_GE(shop.size(), 3u);
    // A set keeps equal depths once, so its size is the number of different depths, not of houses.
    std::set<float> depths;
    for (const Template& t : shop) {
        SceneObject* house = w.Instantiate(t);
        const BoxCollider* box = house->GetComponent<BoxCollider>();
        // Stops the test here, because box is dereferenced in the lines that follow.
        ASSERT_NE(box, nullptr) << t.name;
        EXPECT_FALSE(box->isTrigger());
        // The depth of a house is its scale times its box: scale 2 with a box of 3 gives 6, the
        // same as scale 3 with a box of 2, and the two would count as one size.
        depths.insert(house->transform()->localScale().z * box->size.value().z);
    }
    EXPECT_GE(depths.size(), 3u) << "houses of different sizes";
    // Read after everything was instantiated, so an error logged while a template was being built
    // fails the test even if its components are all there.
    EXPECT_EQ(Count(LogKind::Error) + Count(LogKind::Exception), 0);
}

TEST_F(TemplateShowcaseTest, TheShowcaseRunsItsBehavioursTogether) {
    content::RegisterShowcaseScene();
    World::Get().LoadScene("Showcase");
    Frame(5);
    EXPECT_GE(Named("AddScore"), 1) << "scores float over the characters";
    Frame(85);
    // Only a template another suite left in "Shop" may be refused by the house rows.
    for (const Line& l : log) {
        if (l.kind != LogKind::Error && l.kind != LogKind::Exception) continue;
        // The first test wants the line to begin with a refusal from "Shop", the second rules out
        // names that begin with "House". A refused house, or an error from anywhere else, still
        // fails.
        EXPECT_TRUE(l.text.rfind("ForwardHouseSpawner: \"Shop/", 0) == 0 &&
                    l.text.rfind("ForwardHouseSpawner: \"Shop/House", 0) != 0)
            << l.text;
    }
    EXPECT_EQ(GameController::State(), GameState::Playing);
    // A::GC() has to give the template's own controller, which the cast tells from another kind of
    // controller.
    ASSERT_NE(dynamic_cast<TemplateGameController*>(A::GC()), nullptr);

    // The player, four bots of the scene and one of the spawner, each with a name.
    const std::vector<Ref<Character>>& characters = A::Characters();
    // 1 + 4 + 1. It is an assertion because the lines below index the list, and characters[0] must
    // exist.
    ASSERT_EQ(characters.size(), 6u);
    EXPECT_EQ(characters[0].Get(), A::Player());
    ASSERT_TRUE(characters[0]->data);
    EXPECT_TRUE(characters[0]->data->isPlayer);
    EXPECT_EQ(characters[0]->followTmp->text, "YOU");
    std::set<std::string> names;
    for (const Ref<Character>& c : characters) {
        ASSERT_TRUE(c && c->data && c->followTmp);
        names.insert(c->followTmp->text);
        // The label holds what TagName makes of the name, so it is compared with that result and
        // not with the raw name.
        EXPECT_EQ(c->followTmp->text, Character::TagName(c->data->name));
    }
    // Six different texts: no two characters share a label.
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(Named("FollowName"), 6) << "one label per character";
    // The spawner's own bot is the last in the list and is told by its parent.
    EXPECT_EQ(A::BS()->characters.back()->tf()->parent(), A::BS()->tf());

    // Marks of the five bots, the vase, the beacon and the goal; the goal shows only when looked at.
    HWPManager* hud = HWPManager::Instance();
    ASSERT_NE(hud, nullptr);
    // 5 + 1 + 1 + 1; the player has no mark.
    EXPECT_EQ(hud->Huds.size(), 8u);
    EXPECT_FALSE(test::QuadsOf(content::HudArrow()).empty()) << "border arrows for what is out of view";
    EXPECT_GE(test::QuadsOf(content::HudIcon()).size(), 3u);

    // Decorations.
    SceneObject* houses = SceneObject::Find("Houses");
    ASSERT_NE(houses, nullptr);
    EXPECT_GE(houses->transform()->childCount(), 10);
    for (PrimitiveShape* s : World::Get().FindObjectsOfType<PrimitiveShape>())
        EXPECT_TRUE(s->mesh && s->mesh->vertexCount() > 0) << s->gameObject()->name;
    // The exact count also guards the loop above, which would pass without checking anything if no
    // shape were found.
    EXPECT_EQ(World::Get().FindObjectsOfType<PrimitiveShape>().size(), 8u) << "six shapes, beacon, goal";
    RotModel* vase = World::Get().FindObjectOfType<RotModel>();
    ASSERT_NE(vase, nullptr);
    EXPECT_GT(vase->mesh->vertexCount(), 0);
    const Text* hint = World::Get().FindObjectOfType<BlinkText>()->text.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_LT(hint->color.a, 1.0f) << "blinking";

    // The bots walk.
    const Vector3 before = characters[1]->tf()->position();
    // Index 1 is a bot, since the player is at 0. The position was copied before these frames,
    // while the list is a reference and gives the new one afterwards.
    Frame(30);
    EXPECT_GT(glm::distance(characters[1]->tf()->position(), before), 0.5f);
}

TEST_F(TemplateShowcaseTest, TheUsageNamesTheShowcase) {
    EXPECT_NE(app::Usage().find("--scene Showcase"), std::string::npos);
}

TEST_F(TemplateShowcaseTest, TheParkingGameShowsNoCharacters) {
    content::RegisterAll();
    World::Get().LoadScene("Main");
    Frame(5);
    // Looked up in the world and not through an accessor: the spawner is made on first access, so
    // asking for it that way would create what the test wants to find.
    BotSpawner* bs = World::Get().FindObjectOfType<BotSpawner>();
    ASSERT_NE(bs, nullptr) << "the level start reached the spawner, which made itself";
    EXPECT_TRUE(bs->gameObject()->keptAcrossLoads());
    EXPECT_EQ(bs->n, 0);
    EXPECT_TRUE(bs->characters.empty());
    EXPECT_EQ(A::FollowType(), FollowType::None);
    EXPECT_EQ(HWPManager::Instance(), nullptr);
    // Counts cannot be negative, so a sum of zero means that each of the three is zero.
    EXPECT_EQ(Named("FollowName") + Named("AddScore") + Named("Bot"), 0);
    EXPECT_TRUE(World::Get().FindObjectsOfType<Character>().empty());

    // The next level start walks the same, still empty, list.
    const uint64_t id = bs->InstanceId();
    World::Get().LoadScene("Main");
    Frame(5);
    ASSERT_EQ(World::Get().FindObjectsOfType<BotSpawner>().size(), 1u);
    // One spawner with the same id means the first was kept; a fresh one made by the second level
    // start would have another id.
    EXPECT_EQ(World::Get().FindObjectOfType<BotSpawner>()->InstanceId(), id) << "it survived the load";
    // The list is reached only after the spawner was counted, so this access cannot affect that
    // count.
    EXPECT_TRUE(A::Characters().empty());
    EXPECT_TRUE(LeaderBoardData::GetDatas().empty());
    EXPECT_EQ(Named("FollowName"), 0);
}

}  // namespace
}  // namespace pl
