// Shared set-up for the game-core tests: a clean world, an empty in-memory store, the per-run
// values back at their start, and a canvas controller that records which result panel the
// game controller asks for.
#pragma once

#include <string>
#include <vector>

#include "Scripts/Main/A.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/UI/CanvasController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Vibrator.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/Recording.h"

namespace pl::test {

struct GameFixture : WorldFixture {
    GameFixture() {
        Prefs::UseMemory();
        GameController::_state = GameState::Starting;
        GameController::Score = 0;
        GameController::Level = 0;
        GameController::IsVibration = false;
        CanvasController::startMenuShown = false;
        A::detail::ForgetPlayer();
        Vibrator::SetBackend(nullptr);
        Log::SetEcho(false);
    }
    ~GameFixture() {
        Log::SetEcho(true);
        Vibrator::SetBackend(nullptr);
        Prefs::UseMemory();
    }
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(1.0f / 60.0f);
    }
};

// Stands in for the result panels: remembers every request.
class RecordingCanvas : public CanvasController {
public:
    struct Call {
        std::string kind;
        float time = 0, score = 0, best = 0;
        int level = 0;
        size_t datas = 0;
        bool isComplete = false;
    };
    std::vector<Call> calls;

    void GameOver(float time, float score, float best, int level, const LeaderBoardDatas& d, bool c) override {
        calls.push_back({"GameOver", time, score, best, level, d.size(), c});
    }
    void NewBest(float time, float score, int level, const LeaderBoardDatas& d) override {
        calls.push_back({"NewBest", time, score, 0, level, d.size(), false});
    }
    void LevelCompleted(float time, int level, const LeaderBoardDatas& d) override {
        calls.push_back({"LevelCompleted", time, 0, 0, level, d.size(), false});
    }
};

// The main scene's controllers, with the recording canvas first (as in "Main"), built as a
// scene is so that references are wired before the creation hooks run.
struct Spine {
    RecordingCanvas* cc = nullptr;
    GameController* gc = nullptr;
    LevelSpawner* ls = nullptr;

    Spine() {
        World::Get().BeginBuild();
        SceneObject* canvas = SceneObject::Create("Canvas");
        cc = canvas->AddComponent<RecordingCanvas>();
        cc->menu = SceneObject::Create("Menu", canvas->transform());
        cc->hud = SceneObject::Create("Hud", canvas->transform());
        cc->pause = SceneObject::Create("Pause", canvas->transform());
        gc = SceneObject::Create("GameController")->AddComponent<GameController>();
        ls = SceneObject::Create("LevelSpawner")->AddComponent<LevelSpawner>();
        World::Get().EndBuild();
    }
};

}  // namespace pl::test
