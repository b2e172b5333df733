// Audio's device layer in the browser: Web Audio, a few lines of the page's own instead of an
// OpenAL emulation. The output is one AudioContext; a buffer is an AudioBuffer at the sounds'
// own rate (the browser resamples it), and a voice the buffer source it last started, playing
// until the context's clock passes the buffer's end.
//
// Browsers start an audio context suspended and let a page resume it only inside a user
// gesture. Mobile browsers count a touch as one only when it ends, so every kind of press and
// release resumes it, for as long as the page lives (a phone may suspend it again, e.g. after
// a call). A sound started meanwhile is heard once the context runs. The context is also put
// on window.parkline for the browser test.
#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include "engine/audio/AudioOutput.h"

// Module.plAudio: c the context, b the buffers (a buffer's number is its index + 1), v each
// voice's {s: its source, e: its end on the context's clock} or null, g the gestures that
// resume the context and r their listener.
EM_JS(int, pl_web_audio_open, (), {
    var ctx;
    try {
        ctx = new AudioContext();
    } catch (e) {
        return 0;
    }
    var a = Module.plAudio = {c: ctx, b: [], v: [], g: ["pointerdown", "pointerup", "touchend", "mousedown", "keydown"]};
    a.r = function() {
        if (ctx.state !== "running") ctx.resume();
    };
    a.g.forEach(function(e) { document.addEventListener(e, a.r, {capture: true, passive: true}); });
    (window.parkline = window.parkline || {}).audioContext = ctx;
    return 1;
});

EM_JS(void, pl_web_audio_voices, (int count), {
    var v = Module.plAudio.v = [];
    for (var i = 0; i < count; i++) v.push(null);
});

EM_JS(void, pl_web_audio_close, (), {
    var a = Module.plAudio;
    a.v.forEach(function(x) { if (x) x.s.stop(); });
    a.g.forEach(function(e) { document.removeEventListener(e, a.r, {capture: true}); });
    a.c.close();
    Module.plAudio = null;
});

EM_JS(int, pl_web_audio_fill, (int buffer, const int16_t* samples, int count, int rate), {
    var a = Module.plAudio;
    // A buffer holds at least one frame: an empty sound is one of silence.
    var b = a.c.createBuffer(1, Math.max(count, 1), rate);
    var d = b.getChannelData(0);
    for (var i = 0; i < count; i++) d[i] = HEAP16[(samples >> 1) + i] / 32768;
    if (!buffer) return a.b.push(b);
    a.b[buffer - 1] = b;
    return buffer;
});

EM_JS(int, pl_web_audio_playing, (int voice), {
    var a = Module.plAudio, x = a.v[voice];
    return x && a.c.currentTime < x.e ? 1 : 0;
});

EM_JS(void, pl_web_audio_stop, (int voice), {
    var a = Module.plAudio, x = a.v[voice];
    if (x) x.s.stop();
    a.v[voice] = null;
});

EM_JS(void, pl_web_audio_start, (int voice, int buffer), {
    var a = Module.plAudio, b = a.b[buffer - 1], s = a.c.createBufferSource();
    s.buffer = b;
    s.connect(a.c.destination);
    s.start();
    a.v[voice] = {s: s, e: a.c.currentTime + b.duration};
});

namespace pl::audio_output {

struct Output {};  // the page holds its one context

Output* Open() { return pl_web_audio_open() ? new Output : nullptr; }

bool Activate(Output*, int voices) {
    pl_web_audio_voices(voices);
    return true;
}

void Close(Output* out) {
    if (!out) return;
    pl_web_audio_close();
    delete out;
}

std::string Name(const Output* out) { return out ? "Web Audio" : ""; }

Buffer Fill(Output*, Buffer buffer, const int16_t* samples, size_t count, int rate) {
    return Buffer(pl_web_audio_fill(int(buffer), samples, int(count), rate));
}

bool IsPlaying(Output*, int voice) { return pl_web_audio_playing(voice) != 0; }
void Stop(Output*, int voice) { pl_web_audio_stop(voice); }
void Start(Output*, int voice, Buffer buffer) { pl_web_audio_start(voice, int(buffer)); }

}  // namespace pl::audio_output

#endif
