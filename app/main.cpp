// parkline: the game on the desktop, headless for tests and tools (the browser starts in
// app/WebMain.cpp).
#include <cstdio>
#include <string>
#include <vector>

#include "Scripts/Other/Extentions/ExtensionData.h"
#include "Scripts/Other/Rnd.h"
#include "app/Autoplay.h"
#include "app/Cli.h"
#include "app/Monkey.h"
#include "app/Runner.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/OutsideInput.h"
#include "engine/platform/DevSwitch.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PublishingSdk.h"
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
        std::string text, why;
        if (!ReadInputFile(o.scriptPath, text, why)) {
            std::fprintf(stderr, "parkline: cannot read the script '%s': %s\n", Log::Echo(o.scriptPath, 200).c_str(),
                         why.c_str());
            return 2;
        }
        app::ScriptParse script = app::ParseScript(text);
        if (!script.error.empty()) {
            std::fprintf(stderr, "parkline: %s: %s\n", Log::Echo(o.scriptPath, 200).c_str(), script.error.c_str());
            return 2;
        }
        runner.hasScript = true;
        runner.script = std::move(script.commands);
    }

    // Random play never touches the player's own store unless told to.
    if (o.monkeyTaps >= 0 && o.prefsPath.empty())
        Prefs::UseMemory();
    else
        Prefs::UseFile(o.prefsPath.empty() ? Prefs::DefaultPath() : o.prefsPath);
    if (const std::string e = app::ApplySets(o.sets); !e.empty()) {
        std::fprintf(stderr, "parkline: %s\n", e.c_str());
        return 2;
    }

    // The autoplay starts at the first level asked for; its seed, or a script's, fixes the game's
    // draws (a script's pictures then repeat).
    if (o.autoplay && o.levelsGiven) ExtensionData::Set(Data::Level, int32_t(o.firstLevel));
    if ((o.autoplay || !o.scriptPath.empty()) && o.seedGiven) Rnd::Seed(uint32_t(o.seed ^ (o.seed >> 32)));

    InstallEngineSystems();
    DevSwitch::Set(o.dev || o.monkeyTaps >= 0);  // the monkey plays the settings panel too
    PublishingSdk::Api().SetNeverReady(o.sdkNeverReady);
    content::RegisterAll();
    World& world = World::Get();
    const std::string scene = o.scene.empty() ? content::FirstScene() : o.scene;
    if (!world.HasScene(scene)) {
        std::fprintf(stderr, "parkline: no scene named '%s'\n%s", Log::Echo(scene).c_str(), app::Usage().c_str());
        return 2;
    }
    world.LoadScene(scene);

    int code = 0;
    if (o.monkeyTaps >= 0) {
        // The game's plain lines would flood the output; failures are the monkey's to report.
        if (!o.verbose) Log::SetEcho(false);
        app::MonkeyOptions monkey;
        monkey.taps = o.monkeyTaps;
        monkey.seed = o.seed;
        monkey.firstLevel = o.firstLevel;
        monkey.lastLevel = o.lastLevel;
        monkey.width = o.width;
        monkey.height = o.height;
        monkey.dumpState = o.dumpState;
        monkey.trace = o.verbose;
        monkey.keepGoing = o.keepGoing;
        code = app::RunMonkey(monkey);
        world.Reset();
        return code;
    }
    if (o.autoplay) {
        if (!o.verbose) Log::SetEcho(false);
        app::AutoplayOptions play;
        if (o.levelsGiven) {
            play.from = o.firstLevel;
            play.to = o.lastLevel;
        }
        play.width = o.width;
        play.height = o.height;
        play.reportPath = o.reportMdPath;
        play.hintsAfter = o.hintsAfter;
        play.seed = o.seed;
        code = app::RunAutoplay(play);
        world.Reset();
        return code;
    }
    // A script or a state dump goes through the runner, headless or in the window.
    if (o.headless || runner.hasScript || o.dumpState) {
        runner.frames = o.frames;
        runner.dumpState = o.dumpState;
        runner.width = o.width;
        runner.height = o.height;
        runner.window = !o.headless;
        runner.screenshotPath = o.screenshotPath;
        runner.samples = o.msaa;
        if (runner.window && !runner.hasScript && !o.screenshotPath.empty() && runner.frames < 0) runner.frames = 30;
        code = app::RunScripted(runner);
    } else {
        RunOptions run;
        run.width = o.width;
        run.height = o.height;
        run.frames = o.frames;
        run.screenshotPath = o.screenshotPath;
        run.samples = o.msaa;
        if (!run.screenshotPath.empty() && run.frames < 0) run.frames = 30;
        code = RunDesktop(run);
    }
    // The scene goes while main still runs: objects must not outlive the engine's statics.
    world.Reset();
    return code;
}
