// Shared set-up for the car, input, parking and canvas tests: a scene laid out like "Main"
// (camera, canvas with the move and coin labels and the tutorial hand, game controller, level
// spawner) playing one level given as level-file JSON, built with the real board and car
// templates, with real physics and taps through the camera as the runner makes them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Animators.h"
#include "Scripts/Main/Car.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/Level.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Main/Park.h"
#include "Scripts/UI/CanvasController.h"
#include "Scripts/UI/TutorialHandController.h"
#include "content/LevelFile.h"
#include "content/templates/BoardTemplates.h"
#include "content/templates/CarTemplate.h"
#include "engine/core/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "tests/game/GameTestSupport.h"

namespace pl::test {

struct PlayFixture : GameFixture {
    GameController* gc = nullptr;
    CanvasController* cc = nullptr;
    LevelSpawner* ls = nullptr;
    Camera* cam = nullptr;
    Animator* moveAnim = nullptr;  // on the move label's parent
    TextMesh* coinTxt = nullptr;
    Text* turnTxt = nullptr;
    TutorialHandController* hand = nullptr;
    Image* handImg = nullptr;
    SceneObject* hint = nullptr;  // the tutorial text's parent
    std::vector<std::string> logLines;
    int listener = 0;
    bool scenePanels = false;  // set before Play: the canvas gets result panels
    std::function<void()> extraBuild;  // set before Play: more of the scene, built last

    PlayFixture() {
        Physics::ResetToDefaults();
        Physics::Install();
        content::RegisterBoardTemplates();
        content::RegisterCarTemplates();
        listener = Log::AddListener([this](LogKind, const std::string& t) { logLines.push_back(t); });
    }
    ~PlayFixture() {
        Log::RemoveListener(listener);
        Physics::ResetToDefaults();
    }

    // Plays `json` (a level file's text) as the stored level `level`: the scene is built, its
    // first frame runs, the cars stand on the cells the file gives them (the spawner's table
    // is pointed at them), and the frames run until the spawner's routine is done.
    void Play(const std::string& json, int level = 1) {
        content::LevelParse parse = content::ParseLevel("level90.json", json);
        ASSERT_TRUE(parse.level) << parse.error;
        auto data = std::make_shared<const content::LevelData>(*parse.level);
        ExtensionData::Set(Data::Level, level);
        World::Get().RegisterScene("Main", [this, data] { Build(data); });
        World::Get().LoadScene("Main");
        Frame();
        Wire();
        std::vector<int> cells;
        for (const auto& c : data->cars) cells.push_back(c.cell);
        ls->LvlCarPos[level] = cells;
        Frame(15);
        ASSERT_TRUE(ls->isCarSet);
    }

    // The scene "Main" of these tests; a reload (a replay) builds it again.
    void Build(std::shared_ptr<const content::LevelData> data) {
        SceneObject* camGo = SceneObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->SetLocalPosition({0, 38, -22});
        camGo->transform()->LookAt({0, 0, 0});
        camGo->AddComponent<Camera>()->fieldOfView = 50;

        SceneObject* canvas = SceneObject::Create("Canvas");
        auto* c = canvas->AddComponent<CanvasController>();
        c->menu = SceneObject::Create("Menu", canvas->transform());
        c->hud = SceneObject::Create("Hud", canvas->transform());
        c->pause = SceneObject::Create("Pause", canvas->transform());
        if (scenePanels) {
            c->gameOverComplete = SceneObject::Create("GameOverComplete", canvas->transform());
            c->gameOverUnCompleted = SceneObject::Create("GameOverUnCompleted", canvas->transform());
            c->newBest = SceneObject::Create("NewBest", canvas->transform());
            c->levelCompleted = SceneObject::Create("LevelCompleted", canvas->transform());
        }
        SceneObject* moveLabel = SceneObject::Create("MoveLabel", c->hud->transform());
        content::AddAnimator(moveLabel, "MoveCounter");
        c->turnTxt = SceneObject::Create("Moves", moveLabel->transform())->AddComponent<Text>();
        c->coinTxt = SceneObject::Create("Coins", c->hud->transform())->AddComponent<TextMesh>();
        c->coinParent = SceneObject::Create("CoinPoint", c->hud->transform());
        c->coinParent->transform()->SetPosition({500, 1800, 0});
        SceneObject* handGo = SceneObject::Create("HandImage", canvas->transform());
        handGo->AddComponent<TutorialHandController>();
        SceneObject::Create("Picture", handGo->transform())->AddComponent<Image>();
        c->handImageGo = handGo;
        c->handImage = handGo->GetComponentInChildren<Image>(true);
        SceneObject::Create("PlayerName", c->menu->transform())->AddComponent<InputField>();
        SceneObject* hintGo = SceneObject::Create("Hint", canvas->transform());
        c->tutorialText = SceneObject::Create("HintText", hintGo->transform())->AddComponent<TextMesh>();

        SceneObject::Create("GameController")->AddComponent<GameController>();
        auto* spawner = SceneObject::Create("LevelSpawner")->AddComponent<LevelSpawner>();
        const Template level{"Test/level", [data] { return content::BuildLevel(*data); }};
        spawner->levels.assign(content::kAuthoredLevelCount, level);
        spawner->linePf = World::Get().LoadTemplate(content::kPathLineTemplate);
        spawner->cols = content::LotColours();
        if (extraBuild) extraBuild();
    }

    // The scene's objects, after its first frame (again after a reload).
    void Wire() {
        World& w = World::Get();
        gc = w.FindObjectOfType<GameController>();
        cc = w.FindObjectOfType<CanvasController>();
        ls = w.FindObjectOfType<LevelSpawner>();
        cam = Camera::main();
        moveAnim = cc->turnTxt->transform()->parent()->gameObject()->GetComponent<Animator>();
        coinTxt = cc->coinTxt.Get();
        turnTxt = cc->turnTxt.Get();
        hand = cc->handImageGo->GetComponent<TutorialHandController>();
        handImg = cc->handImage.Get();
        hint = cc->tutorialText->transform()->parent()->gameObject();
    }

    Car* CarAt(size_t i) const { return i < ls->cars.size() ? ls->cars[i].Get() : nullptr; }
    Cell* CellAt(int x, int z) const { return Grid::Instance()->CellAt(x, z); }

    // A press at the screen point of a world position, down for one frame and up the next.
    void TapAt(const Vector3& world) {
        const Vector3 s = cam->WorldToScreenPoint(world);
        Input::SetPointer(true, {s.x, s.y});
        Frame();
        Input::SetPointer(false, {s.x, s.y});
        Frame();
    }
    void TapCar(size_t i) { TapAt(CarAt(i)->child->transform()->position()); }
    void TapCell(int x, int z) { TapAt(CellAt(x, z)->tf()->position()); }

    bool AnyMoving() const { return cc->CheckIfCarMoving(); }
    // Frames until no car counts as moving (at most 60 s of game time).
    void UntilIdle() {
        for (int i = 0; i < 3600 && AnyMoving(); ++i) Frame();
        ASSERT_FALSE(AnyMoving()) << "cars still moving after 60 s";
    }

    int Count(const std::string& line) const { return int(std::count(logLines.begin(), logLines.end(), line)); }
    bool Logged(const std::string& line) const { return Count(line) > 0; }
};

}  // namespace pl::test
