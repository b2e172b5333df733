#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace pl {

int RunHeadless(const RunOptions& o) {
    Screen::SetSize(o.width, o.height);
    World& w = World::Get();
    for (long i = 0; o.frames < 0 || i < o.frames; ++i) {
        w.RunFrame(o.frameSeconds);
        if (w.quitRequested()) break;
        if (o.afterFrame && !o.afterFrame()) break;
    }
    w.Quit();
    return 0;
}

}  // namespace pl
