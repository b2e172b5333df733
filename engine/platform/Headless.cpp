/*
 * Sets up the engine systems, then steps the world until the frame limit, a quit request or
 * afterFrame ends the loop.
 */
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace pl {

void InstallEngineSystems() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Physics::Install();
    Ui::Install();
}

int RunHeadless(const RunOptions& o) {
    InstallEngineSystems();
    Screen::SetSize(o.width, o.height);
    World& w = World::Get();
    // A negative count runs without limit; 0 runs no frame.
    for (long i = 0; o.frames < 0 || i < o.frames; ++i) {
        w.RunFrame(o.frameSeconds);
        // Tested first, so a quitting frame skips afterFrame.
        if (w.quitRequested()) break;
        if (o.afterFrame && !o.afterFrame()) break;
    }
    w.Quit();
    return 0;
}

}  // namespace pl
