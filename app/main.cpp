// parkline: the game on the desktop, headless for tests and tools.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/Runner.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"

int main(int argc, char** argv) {
    using namespace pl;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::Parse(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "parkline: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    const app::Options& o = parsed.options;
    if (o.help) {
        std::printf("%s", app::Usage().c_str());
        return 0;
    }
    Log::SetVerbose(o.verbose);

    // The script is read and checked before anything touches the store.
    app::RunnerOptions runner;
    if (!o.scriptPath.empty()) {
        std::ifstream in(o.scriptPath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "parkline: cannot read the script '%s'\n", o.scriptPath.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        app::ScriptParse script = app::ParseScript(text.str());
        if (!script.error.empty()) {
            std::fprintf(stderr, "parkline: %s: %s\n", o.scriptPath.c_str(), script.error.c_str());
            return 2;
        }
        runner.hasScript = true;
        runner.script = std::move(script.commands);
    }

    Prefs::UseFile(o.prefsPath.empty() ? Prefs::DefaultPath() : o.prefsPath);
    if (const std::string e = app::ApplySets(o.sets); !e.empty()) {
        std::fprintf(stderr, "parkline: %s\n", e.c_str());
        return 2;
    }

    content::RegisterAll();
    World& world = World::Get();
    const std::string scene = o.scene.empty() ? content::FirstScene() : o.scene;
    if (!world.HasScene(scene)) {
        std::fprintf(stderr, "parkline: no scene named '%s'\n%s", scene.c_str(), app::Usage().c_str());
        return 2;
    }
    world.LoadScene(scene);

    int code = 0;
    if (o.headless) {
        runner.frames = o.frames;
        runner.dumpState = o.dumpState;
        runner.width = o.width;
        runner.height = o.height;
        code = app::RunScripted(runner);
    } else {
        RunOptions run;
        run.width = o.width;
        run.height = o.height;
        run.frames = o.frames;
        run.screenshotPath = o.screenshotPath;
        if (!run.screenshotPath.empty() && run.frames < 0) run.frames = 30;
        code = RunDesktop(run);
    }
    // The scene goes while main still runs: objects must not outlive the engine's statics.
    world.Reset();
    return code;
}
