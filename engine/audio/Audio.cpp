#include "engine/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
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

// Enough for every sound of a busy moment; the oldest one is cut off beyond that.
constexpr int kSources = 12;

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
    std::chrono::steady_clock::time_point openedAt;
};

State& S() {
    static State s;
    return s;
}

void MakeBuffer(State& s, const std::string& name, const Audio::Synth& synth) {
    const Audio::Samples samples = synth ? synth() : Audio::Samples{};
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [](float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); });
    auto [it, fresh] = s.buffers.try_emplace(name, 0);
    if (fresh) alGenBuffers(1, &it->second);
    alBufferData(it->second, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), Audio::kSampleRate);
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

}  // namespace

void Audio::Define(const std::string& name, Synth synth) {
    State& s = S();
    if (s.context) MakeBuffer(s, name, synth);
    s.synths[name] = std::move(synth);
}

bool Audio::IsDefined(std::string_view name) { return S().synths.count(name) > 0; }

bool Audio::Open() {
    State& s = S();
    if (s.context) return true;
    const auto start = std::chrono::steady_clock::now();
    s.device = alcOpenDevice(nullptr);
    if (s.device) {
        s.context = alcCreateContext(s.device, nullptr);
        if (!s.context || !alcMakeContextCurrent(s.context)) {
            if (s.context) alcDestroyContext(s.context);
            s.context = nullptr;
            alcCloseDevice(s.device);
            s.device = nullptr;
        }
    }
    if (!s.context) {
        if (!s.warnedNoDevice) Log::Warning("Audio: no sound device could be opened; the game plays silently");
        s.warnedNoDevice = true;
        return false;
    }
    // Plays are timed from here, where a file backend's recording starts.
    s.openedAt = std::chrono::steady_clock::now();
    s.sources.assign(kSources, 0);
    alGenSources(kSources, s.sources.data());
    s.nextSource = 0;
    for (const auto& [name, synth] : s.synths) MakeBuffer(s, name, synth);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char took[32];
    std::snprintf(took, sizeof took, "%.1f", ms);
    Log::Debug("Audio: " + DeviceName() + " open, " + std::to_string(s.buffers.size()) + " sounds made in " + took + " ms");
#if defined(__EMSCRIPTEN__)
    pl_web_audio_resume_on_gesture();
#endif
    return true;
}

void Audio::Close() {
    State& s = S();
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

bool Audio::IsOpen() { return S().context != nullptr; }

std::string Audio::DeviceName() {
    const State& s = S();
    if (!s.device) return "";
    const ALCchar* n = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
    return n ? n : "";
}

void Audio::Play(std::string_view name) {
    State& s = S();
    const int64_t frame = Time::frameCount();
    for (auto it = s.recent.rbegin(); it != s.recent.rend() && it->frame == frame; ++it)
        if (it->name == name) return;

    Played p{std::string(name), frame, -1};
    if (s.context) {
        p.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.openedAt).count();
        if (const auto b = s.buffers.find(name); b != s.buffers.end()) {
            const ALuint src = FreeSource(s);
            alSourcei(src, AL_BUFFER, ALint(b->second));
            alSourcePlay(src);
        } else if (s.warned.insert(p.name).second) {
            Log::Warning("Audio: no sound named " + p.name);
        }
    }
    s.recent.push_back(std::move(p));
    if (s.recent.size() > kRecent) s.recent.pop_front();
}

const std::deque<Audio::Played>& Audio::Recent() { return S().recent; }

void Audio::ClearRecent() { S().recent.clear(); }

}  // namespace pl
