// Characters and bots: name tags in the follow modes, floating scores, the spawner's list and
// the bots' random walk.
#include <gtest/gtest.h>

#include "Scripts/Other/Rnd.h"
#include "Scripts/Template/BotRandomMoveController.h"
#include "Scripts/Template/BotSpawner.h"
#include "Scripts/Template/Character.h"
#include "Scripts/Template/Follow.h"
#include "Scripts/UI/HWP.h"
#include "Scripts/UI/HWPManager.h"
#include "engine/render/TextMesh.h"
#include "tests/game/TemplateTestSupport.h"

namespace pl {
namespace {

// Puts characters into a small scene, runs frames and checks what names, scores and walks leave
// there. Most tests start with Scene(), which makes a controller, a HUD manager and one bot and
// runs a frame, so start-up is over before the bot is called. The controller's follow type decides
// whether a name goes to the bot's HWP mark, to a label under the controller, to both or to
// neither. Tests that build several scenes reset the world in between; the fixture's pointers are
// stale from then until Scene() sets them again.
struct BotCharacterTest : ::testing::Test, test::TemplateFixture {
    TemplateGameController* gc = nullptr;
    HWPManager* manager = nullptr;
    Bot* bot = nullptr;

    // Uppercase is switched on so that the shown text differs from the row's name, and the bot
    // stands away from the origin so that a position left at zero is noticed. With withHwp false
    // the bot has no mark.
    void Scene(FollowType followType, bool withHwp = true) {
        gc = Controller(followType);
        gc->isNameUppercase = true;
        manager = SceneObject::Create("HudManager")->AddComponent<HWPManager>();
        bot = SceneObject::Create("Bot")->AddComponent<Bot>();
        bot->tf()->SetPosition({3, 0, 4});
        if (withHwp) bot->gameObject()->AddComponent<HWP>();
        Frame();
    }
    static std::shared_ptr<LeaderBoardData> Row(const std::string& name, Color c = {0.2f, 0.4f, 0.6f, 1}) {
        return std::make_shared<LeaderBoardData>(name, 0.0f, 0.0f, false, true, c);
    }
    // Floating scores hang under the controller as well, so labels are told apart by object name.
    std::vector<Transform*> Labels() const {
        std::vector<Transform*> out;
        for (Transform* t : gc->tf()->children())
            if (t->gameObject()->name == "FollowName") out.push_back(t);
        return out;
    }
};

TEST_F(BotCharacterTest, CreateNameByFollowType) {
    struct Case {
        FollowType type;
        bool tag, label;
    };
    // The two flags are independent results of one type: Follow fills the mark and makes a label,
    // Hud fills the mark only, None does neither.
    const Case cases[] = {{FollowType::None, false, false},         {FollowType::Follow, true, true},
                          {FollowType::FollowPointer, true, true},  {FollowType::FollowPointerOff, true, false},
                          {FollowType::Hud, true, false},           {FollowType::HudPointer, true, false}};
    for (const Case& c : cases) {
        World::Get().Reset();
        Scene(c.type);
        const Color col{0.9f, 0.1f, 0.3f, 1};
        bot->CreateName(Row("José ñu", col));
        ASSERT_TRUE(bot->data) << ToString(c.type);
        EXPECT_EQ(bot->data->name, "José ñu") << "the row keeps the name as given";
        // Read from the component and not from bot->hwp, which stays empty for None; the mark's
        // text must then be empty too.
        HWP* h = bot->GetComponent<HWP>();
        EXPECT_EQ(bool(bot->hwp), c.tag) << ToString(c.type);
        EXPECT_EQ(h->info->text, c.tag ? "JOSÉ ÑU" : "") << ToString(c.type);
        if (c.tag) {
            EXPECT_EQ(h->info->color, col);
            EXPECT_EQ(h->info->character.Get(), bot);
            // The screen is 540 wide, so the size is 0.06 x 540 = 32.4. The font takes it rounded,
            // 32, while the text offset uses the unrounded value: -1.6 x 32.4 = -51.84.
            EXPECT_FLOAT_EQ(h->info->arrow.size, 32.4f) << "0.06 of the screen width";
            EXPECT_EQ(manager->TextStyle.fontSize, 32);
            EXPECT_FLOAT_EQ(manager->TextStyle.contentOffset.y, -1.6f * 32.4f);
        }
        const std::vector<Transform*> labels = Labels();
        ASSERT_EQ(labels.size(), c.label ? 1u : 0u) << ToString(c.type);
        if (!c.label) continue;
        EXPECT_EQ(labels[0]->position(), bot->tf()->position()) << "made at the character";
        EXPECT_EQ(labels[0]->gameObject()->GetComponent<Follow>()->followTf.Get(), bot->tf());
        ASSERT_TRUE(bot->followTmp);
        EXPECT_EQ(bot->followTmp->text, "JOSÉ ÑU");
        EXPECT_EQ(bot->followTmp->color, col);
        EXPECT_EQ(bot->followTmp->transform()->parent(), labels[0]);

        bot->tf()->SetPosition({-2, 0, 9});
        Frame();
        EXPECT_EQ(labels[0]->position(), Vector3(-2, 0, 9)) << "the label follows its character";
    }
}

TEST_F(BotCharacterTest, TheTagFontSizeRoundsHalvesToEven) {
    struct Case {
        int width, fontSize;
    };
    // 0.06 of the width gives 32.4, 31.5, 34.5 and 64.8. The two halves go to the even neighbour,
    // 32 and 34; rounding halves up would give 35 for 575, and cutting off would give 31 for 525.
    for (const Case& c : {Case{540, 32}, Case{525, 32}, Case{575, 34}, Case{1080, 65}}) {
        World::Get().Reset();
        Screen::SetSize(c.width, 960);
        Scene(FollowType::Hud);
        bot->CreateName(Row("A"));
        EXPECT_EQ(manager->TextStyle.fontSize, c.fontSize) << c.width;
    }
}

TEST_F(BotCharacterTest, ANewRowReusesTheLabel) {
    Scene(FollowType::Follow);
    bot->CreateName(Row("first"));
    bot->CreateName(Row("second", {0, 1, 0, 1}));
    ASSERT_EQ(Labels().size(), 1u) << "one label per character, not one per row";
    EXPECT_EQ(bot->followTmp->text, "SECOND");
    EXPECT_EQ(bot->followTmp->color, Color(0, 1, 0, 1));
}

TEST_F(BotCharacterTest, RemoveNameClearsTheTag) {
    // FollowPointer has both a mark and a label, so one call must clear both.
    Scene(FollowType::FollowPointer);
    bot->CreateName(Row("Ann"));
    bot->RemoveName();
    EXPECT_EQ(bot->hwp->info->text, "");
    EXPECT_EQ(bot->hwp->info->arrow.size, 0);
    EXPECT_EQ(bot->followTmp->text, "");
    EXPECT_EQ(Labels().size(), 1u) << "cleared, not destroyed";

    World::Get().Reset();
    Scene(FollowType::None);
    bot->GetComponent<HWP>()->info->text = "kept";
    // The mark is linked by hand, as CreateName leaves it unset for None. Without the link
    // RemoveName would have nothing to clear and the check would prove nothing.
    bot->hwp = bot->GetComponent<HWP>();
    bot->RemoveName();
    EXPECT_EQ(bot->hwp->info->text, "kept") << "None: nothing to clear";
}

TEST_F(BotCharacterTest, WithoutAManagerTheMarkStillGetsTheName) {
    Scene(FollowType::Hud);
    // The manager goes only after the first frame, so the mark has started up normally and
    // CreateName alone meets the missing text style.
    SceneObject::Destroy(manager->gameObject());
    Frame();
    bot->CreateName(Row("Ann"));
    EXPECT_EQ(bot->hwp->info->text, "ANN");
    EXPECT_EQ(Count(LogKind::Exception), 0);
}

TEST_F(BotCharacterTest, WithoutAnHwpTheLabelIsStillMade) {
    // Follow asks for a mark and a label; with mark and manager both absent, the label must not
    // depend on either.
    Scene(FollowType::Follow, false);
    SceneObject::Destroy(manager->gameObject());
    Frame();
    bot->CreateName(Row("Ann"));
    EXPECT_FALSE(bot->hwp);
    ASSERT_TRUE(bot->followTmp);
    EXPECT_EQ(bot->followTmp->text, "ANN");
}

TEST_F(BotCharacterTest, AddScoreFloatsAScore) {
    Scene(FollowType::None);
    // The arguments are place, points and seconds. Since the zero vector stands for the
    // character's own place, a score can't be asked for at the world origin.
    bot->AddScore(Vector3(0), 5, 0.5f);
    bot->AddScore({1, 2, 3}, 12, 1.0f);
    ASSERT_EQ(gc->tf()->childCount(), 2);
    Transform* atBot = gc->tf()->GetChild(0);
    Transform* atPos = gc->tf()->GetChild(1);
    EXPECT_EQ(atBot->position(), Vector3(3, 0, 4)) << "the zero vector means: at the character";
    EXPECT_EQ(atPos->position(), Vector3(1, 2, 3));
    EXPECT_EQ(atBot->GetChild(0)->gameObject()->GetComponent<TextMesh>()->text, "+5");
    EXPECT_EQ(atPos->GetChild(0)->gameObject()->GetComponent<TextMesh>()->text, "+12");
    // Half a second is 30 frames and one second is 60, so the checks at 32 and 62 frames each fall
    // two frames after a score's end.
    Frame(32);
    EXPECT_EQ(gc->tf()->childCount(), 1) << "the first is gone after half a second";
    Frame(30);
    EXPECT_EQ(gc->tf()->childCount(), 0);
}

TEST_F(BotCharacterTest, ASpawnerWithThreeBots) {
    // Start-up waits for EndBuild, so n is already 3 when the spawner reads it. The list is
    // checked before a frame has run: the player, then the scene's bot, then the three made ones.
    World::Get().BeginBuild();
    SceneObject::Create("HudManager")->AddComponent<HWPManager>();  // the bots' marks register with it
    Player* player = SceneObject::Create("Player")->AddComponent<Player>();
    Bot* sceneBot = SceneObject::Create("SceneBot")->AddComponent<Bot>();
    sceneBot->tf()->SetPosition({5, 0, 5});
    BotSpawner* bs = SceneObject::Create("BotSpawner")->AddComponent<BotSpawner>();
    bs->n = 3;
    World::Get().EndBuild();

    ASSERT_EQ(bs->characters.size(), 5u);
    EXPECT_EQ(bs->characters[0].Get(), player);
    EXPECT_EQ(bs->characters[1].Get(), sceneBot);
    for (size_t i = 2; i < 5; ++i) {
        Character* c = bs->characters[i].Get();
        ASSERT_NE(dynamic_cast<Bot*>(c), nullptr) << "made from \"Main/Bot\"";
        EXPECT_EQ(c->tf()->parent(), bs->tf());
        EXPECT_EQ(c->tf()->position(), Vector3(0));
        EXPECT_NE(c->GetComponent<BotRandomMoveController>(), nullptr);
        EXPECT_NE(c->GetComponent<HWP>(), nullptr);
    }
    EXPECT_EQ(A::BS(), bs) << "the scene's spawner, not a new one";
    Frame();
    EXPECT_EQ(sceneBot->tf()->parent(), bs->tf()) << "a bot's first frame moves it under the spawner";
    EXPECT_EQ(sceneBot->tf()->position(), Vector3(5, 0, 5));

    bs->botPf = Template{};
    EXPECT_EQ(Count(LogKind::Error), 0);
    // One error is logged for each bot that can't be made, hence 2; a negative count makes no
    // attempt and the total stays at 2.
    bs->CreateBots(2);
    EXPECT_EQ(bs->characters.size(), 5u) << "without a template nothing is made";
    EXPECT_EQ(Count(LogKind::Error), 2);
    bs->CreateBots(-1);
    EXPECT_EQ(Count(LogKind::Error), 2);
}

TEST_F(BotCharacterTest, TheRandomWalk) {
    // A fixed seed makes the walk the same on each run.
    Rnd::Seed(11);
    Controller(FollowType::None);
    SceneObject* o = SceneObject::Create("Walker");
    Rigidbody* body = o->AddComponent<Rigidbody>();
    auto* walk = o->AddComponent<BotRandomMoveController>();
    Frame();
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);

    // The first frame already picks a heading: t was 0.
    const float t0 = walk->t, angle0 = walk->angle;
    EXPECT_GE(t0, 1.5f);
    EXPECT_LE(t0, 3.0f);
    EXPECT_GE(angle0, 0.0f);
    EXPECT_LE(angle0, 360.0f);
    // The angle starts at 0 and covers 5/60 of the way in the first frame: a heading of 180 gives
    // 15.
    EXPECT_NEAR(walk->curAngle, angle0 * (5.0f / 60.0f), 1e-3f) << "eased by frame time x rotSpeed";
    EXPECT_NEAR(glm::length(body->velocity), 10.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(glm::normalize(body->velocity), o->transform()->forward()), 1.0f, 1e-5f);

    int frames = 0;
    // t is at most 3 s, or 180 frames, so the limit of 400 only ends a walk that never turns.
    while (walk->angle == angle0 && frames < 400) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(float(frames) / 60.0f, t0, 2.0f / 60.0f) << "the heading is kept for t seconds";
    EXPECT_NE(walk->t, t0);
    EXPECT_FLOAT_EQ(walk->dt, 0);

    GameController::SetState(GameState::Pause);
    Frame();
    EXPECT_EQ(body->velocity, Vector3(0)) << "out of play the bot stands";
}

TEST_F(BotCharacterTest, APlayerKeepsWherePressesGoDown) {
    Player* p = SceneObject::Create("Player")->AddComponent<Player>();
    // The pointer stays down through the move, so the second frame sees a held press and not a new
    // one.
    Input::SetPointer(true, {120, 300});
    Frame();
    EXPECT_EQ(p->mp, Vector3(120, 300, 0));
    Input::MovePointer({200, 200});
    Frame();
    EXPECT_EQ(p->mp, Vector3(120, 300, 0)) << "only a press sets it";
}

}  // namespace
}  // namespace pl
