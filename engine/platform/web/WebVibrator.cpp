// The device vibrator through navigator.vibrate (Android browsers; iOS Safari and desktop
// browsers have none or ignore it, and then a vibration is simply not felt). Browsers also
// ignore it until the player has touched the page once; the game vibrates only after taps.
//
// The engine's pattern starts with a pause and alternates pause and vibration; the browser's
// starts with a vibration, so a zero-length vibration goes in front. A repeating pattern is
// replayed from its repeat index by a timer until the next call, as any new vibration (or a
// zero one) replaces the current one.
#if defined(__EMSCRIPTEN__)

#include <memory>
#include <vector>

#include <emscripten.h>

#include "engine/platform/Vibrator.h"
#include "engine/platform/web/WebPlatform.h"

// Both stop what is playing first, a repeating pattern's timer included.
EM_JS(void, pl_web_vibrate_ms, (double ms), {
    var state = Module.plVibrate = Module.plVibrate || {timer: null};
    if (state.timer !== null) clearTimeout(state.timer);
    state.timer = null;
    if (!navigator.vibrate) return;
    try { navigator.vibrate(Math.max(0, ms)); } catch (e) {}
});

EM_JS(void, pl_web_vibrate_pattern, (const double* durations, int count, int repeat), {
    var state = Module.plVibrate = Module.plVibrate || {timer: null};
    if (state.timer !== null) clearTimeout(state.timer);
    state.timer = null;
    if (!navigator.vibrate) return;
    var list = [];
    for (var i = 0; i < count; i++) list.push(Math.max(0, HEAPF64[(durations >> 3) + i]));
    function play(from) {
        var part = list.slice(from);
        if (from % 2 === 0) part.unshift(0);  // index `from` is a pause
        try { navigator.vibrate(part); } catch (e) { return; }
        if (repeat < 0 || repeat >= list.length) return;
        var total = part.reduce(function(a, b) { return a + b; }, 0);
        if (total > 0) state.timer = setTimeout(function() { play(repeat); }, total);
    }
    play(0);
});

namespace pl {

namespace {

class WebVibratorBackend final : public Vibrator::Backend {
public:
    void Vibrate(int64_t ms) override {
        pl_web_vibrate_ms(double(ms > 0 ? ms : 0));
    }
    void Pattern(const std::vector<int64_t>& pattern, int repeat) override {
        std::vector<double> d(pattern.begin(), pattern.end());
        pl_web_vibrate_pattern(d.data(), int(d.size()), repeat < 0 ? -1 : repeat);
    }
};

}  // namespace

void InstallWebVibrator() { Vibrator::SetBackend(std::make_unique<WebVibratorBackend>()); }

}  // namespace pl

#endif  // __EMSCRIPTEN__
