#include "engine/platform/DevSwitch.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// True when the page address carries "dev" among its query parameters (?dev, ?dev=1, &dev).
EM_JS(int, pl_page_has_dev, (), { return new URLSearchParams(window.location.search).has("dev") ? 1 : 0; });
#endif

namespace pl::DevSwitch {

namespace {
struct State {
    bool on = false;
    bool known = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool On() {
    State& s = S();
    if (!s.known) {
        s.known = true;
#if defined(__EMSCRIPTEN__)
        s.on = pl_page_has_dev() != 0;
#endif
    }
    return s.on;
}

void Set(bool on) {
    S().on = on;
    S().known = true;
}

}  // namespace pl::DevSwitch
