#include "engine/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#if !defined(__EMSCRIPTEN__)
#include <AL/efx.h>  // the browser's OpenAL has no effects
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// Browsers start an audio context suspended and let a page resume it only inside a user
// gesture. Mobile browsers count a touch as one only when it ends, so every kind of press and
// release resumes it, for as long as the page lives (a phone may suspend it again, e.g. after
// a call). The context is also put on window.parkline for the browser test.
EM_JS(void, pl_web_audio_resume_on_gesture, (), {
    var ctx = AL.currentCtx && AL.currentCtx.audioCtx;
    if (!ctx) return;
    (window.parkline = window.parkline || {}).audioContext = ctx;
    function resume() {
        if (ctx.state !== "running") ctx.resume();
    }
    ["pointerdown", "pointerup", "touchend", "mousedown", "keydown"].forEach(function(e) {
        document.addEventListener(e, resume, {capture: true, passive: true});
    });
});
#endif

namespace pl {

namespace {

using Clock = std::chrono::steady_clock;

// Enough for every sound of a busy moment; the oldest one is cut off beyond that.
constexpr int kSources = 12;

using Pcm = std::vector<int16_t>;

Pcm ToPcm(const Audio::Synth& synth) {
    const Audio::Samples samples = synth ? synth() : Audio::Samples{};
    Pcm pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [](float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); });
    return pcm;
}

// What a worker thread opened: the device and its context (both null when there is none),
// and the samples of every sound defined when it started.
struct Opened {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::map<std::string, Pcm, std::less<>> pcm;
    Clock::time_point started, openedAt;
};

// A sound asked for while the device was opening.
struct Asked {
    std::string name;
    int64_t frame = 0;
    Clock::time_point at;
};

struct State {
    std::map<std::string, Audio::Synth, std::less<>> synths;
    std::map<std::string, ALuint, std::less<>> buffers;
    std::set<std::string, std::less<>> warned;
    std::deque<Audio::Played> recent;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> sources;
    size_t nextSource = 0;
    bool warnedNoDevice = false;
    Clock::time_point openedAt;
    // While a worker opens the device: its result, the sounds (re)defined meanwhile and the
    // sounds asked for.
    std::future<Opened> opening;
    std::set<std::string, std::less<>> definedWhileOpening;
    std::vector<Asked> asked;
};

State& S() {
    static State s;
    return s;
}

// Finds the output device and makes its context; both null (and nothing left open) if either
// fails. Plays are timed from just after it, where a file backend's recording starts.
void OpenDevice(ALCdevice*& device, ALCcontext*& context) {
    device = alcOpenDevice(nullptr);
    context = nullptr;
    if (!device) return;
    // The game's sounds go through no effects: without auxiliary sends each of the mixer's
    // voices is smaller (openal-soft makes 256 of them whatever the sources asked for).
#if defined(__EMSCRIPTEN__)
    const ALCint* attributes = nullptr;
#else
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
#endif
    context = alcCreateContext(device, attributes);
    if (context) return;
    alcCloseDevice(device);
    device = nullptr;
}

void MakeBuffer(State& s, const std::string& name, const Pcm& pcm) {
    auto [it, fresh] = s.buffers.try_emplace(name, 0);
    if (fresh) alGenBuffers(1, &it->second);
    alBufferData(it->second, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), Audio::kSampleRate);
}

void MakeBuffer(State& s, const std::string& name, const Audio::Synth& synth) { MakeBuffer(s, name, ToPcm(synth)); }

// The device and context made current, with the sources and a buffer of every defined sound
// (from `pcm` where it holds the sound's samples). False, with everything closed, if the
// context won't become current.
bool TakeOver(State& s, ALCdevice* device, ALCcontext* context, const std::map<std::string, Pcm, std::less<>>& pcm,
              const std::set<std::string, std::less<>>& stale, Clock::time_point started, Clock::time_point openedAt) {
    if (context && !alcMakeContextCurrent(context)) {
        alcDestroyContext(context);
        context = nullptr;
        alcCloseDevice(device);
    }
    if (!context) {
        if (!s.warnedNoDevice) Log::Warning("Audio: no sound device could be opened; the game plays silently");
        s.warnedNoDevice = true;
        return false;
    }
    s.device = device;
    s.context = context;
    s.openedAt = openedAt;
    s.sources.assign(kSources, 0);
    alGenSources(kSources, s.sources.data());
    s.nextSource = 0;
    for (const auto& [name, synth] : s.synths) {
        const auto made = pcm.find(name);
        if (made != pcm.end() && !stale.count(name))
            MakeBuffer(s, name, made->second);
        else
            MakeBuffer(s, name, synth);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    char took[32];
    std::snprintf(took, sizeof took, "%.1f", ms);
    Log::Debug("Audio: " + Audio::DeviceName() + " open, " + std::to_string(s.buffers.size()) + " sounds made in " +
               took + " ms");
    return true;
}

void StartSound(State& s, ALuint buffer);

// Takes over what the worker opened, once it is done (or, with `wait`, when it is).
void Settle(State& s, bool wait) {
    if (!s.opening.valid()) return;
    if (!wait && s.opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Opened o = s.opening.get();
    const std::set<std::string, std::less<>> stale = std::move(s.definedWhileOpening);
    std::vector<Asked> asked = std::move(s.asked);
    s.definedWhileOpening.clear();
    s.asked.clear();
    if (!TakeOver(s, o.device, o.context, o.pcm, stale, o.started, o.openedAt)) return;
    // The sounds asked for meanwhile start now if they are not too late; their notes get the time.
    const Clock::time_point now = Clock::now();
    for (const Asked& a : asked) {
        if (std::chrono::duration<double>(now - a.at).count() > Audio::kLateness) continue;
        const auto b = s.buffers.find(a.name);
        if (b == s.buffers.end()) continue;
        StartSound(s, b->second);
        for (auto it = s.recent.rbegin(); it != s.recent.rend(); ++it)
            if (it->name == a.name && it->frame == a.frame && it->seconds < 0) {
                it->seconds = std::chrono::duration<double>(now - s.openedAt).count();
                break;
            }
    }
}

// A source that is not playing, else the one used longest ago.
ALuint FreeSource(State& s) {
    for (size_t i = 0; i < s.sources.size(); ++i) {
        const size_t k = (s.nextSource + i) % s.sources.size();
        ALint st = 0;
        alGetSourcei(s.sources[k], AL_SOURCE_STATE, &st);
        if (st != AL_PLAYING) {
            s.nextSource = (k + 1) % s.sources.size();
            return s.sources[k];
        }
    }
    const ALuint src = s.sources[s.nextSource];
    s.nextSource = (s.nextSource + 1) % s.sources.size();
    alSourceStop(src);
    return src;
}

void StartSound(State& s, ALuint buffer) {
    const ALuint src = FreeSource(s);
    alSourcei(src, AL_BUFFER, ALint(buffer));
    alSourcePlay(src);
}

}  // namespace

void Audio::Define(const std::string& name, Synth synth) {
    State& s = S();
    Settle(s, false);
    if (s.context) MakeBuffer(s, name, synth);
    if (s.opening.valid()) s.definedWhileOpening.insert(name);
    s.synths[name] = std::move(synth);
}

bool Audio::IsDefined(std::string_view name) { return S().synths.count(name) > 0; }

bool Audio::Open() {
    State& s = S();
    Settle(s, true);
    if (s.context) return true;
    const Clock::time_point start = Clock::now();
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    OpenDevice(device, context);
    if (!TakeOver(s, device, context, {}, {}, start, Clock::now())) return false;
#if defined(__EMSCRIPTEN__)
    pl_web_audio_resume_on_gesture();
#endif
    return true;
}

void Audio::OpenInBackground() {
#if defined(__EMSCRIPTEN__)
    Open();
#else
    State& s = S();
    Settle(s, false);
    if (s.context || s.opening.valid()) return;
    // The samples are made on the worker too, from the sounds defined now.
    std::map<std::string, Synth, std::less<>> synths = s.synths;
    s.opening = std::async(std::launch::async, [synths = std::move(synths)] {
        Opened o;
        o.started = Clock::now();
        OpenDevice(o.device, o.context);
        o.openedAt = Clock::now();
        if (o.context)
            for (const auto& [name, synth] : synths) o.pcm.emplace(name, ToPcm(synth));
        return o;
    });
#endif
}

void Audio::Update() { Settle(S(), false); }

void Audio::Close() {
    State& s = S();
    Settle(s, true);
    if (!s.context) return;
    for (ALuint src : s.sources) alSourceStop(src);
    alDeleteSources(ALsizei(s.sources.size()), s.sources.data());
    s.sources.clear();
    for (auto& [name, buffer] : s.buffers) alDeleteBuffers(1, &buffer);
    s.buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    s.context = nullptr;
    alcCloseDevice(s.device);
    s.device = nullptr;
}

bool Audio::IsOpen() {
    State& s = S();
    Settle(s, false);
    return s.context != nullptr;
}

std::string Audio::DeviceName() {
    const State& s = S();
    if (!s.device) return "";
    const ALCchar* n = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
    return n ? n : "";
}

void Audio::Play(std::string_view name) {
    State& s = S();
    Settle(s, false);
    const int64_t frame = Time::frameCount();
    for (auto it = s.recent.rbegin(); it != s.recent.rend() && it->frame == frame; ++it)
        if (it->name == name) return;

    Played p{std::string(name), frame, -1};
    if (s.context) {
        p.seconds = std::chrono::duration<double>(Clock::now() - s.openedAt).count();
        if (const auto b = s.buffers.find(name); b != s.buffers.end()) {
            StartSound(s, b->second);
        } else if (s.warned.insert(p.name).second) {
            Log::Warning("Audio: no sound named " + p.name);
        }
    } else if (s.opening.valid()) {
        s.asked.push_back({p.name, frame, Clock::now()});
    }
    s.recent.push_back(std::move(p));
    if (s.recent.size() > kRecent) s.recent.pop_front();
}

const std::deque<Audio::Played>& Audio::Recent() { return S().recent; }

void Audio::ClearRecent() { S().recent.clear(); }

}  // namespace pl
