#include "engine/audio/Audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <map>
#include <set>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace pl {

namespace {

using Clock = std::chrono::steady_clock;

// Enough for every sound of a busy moment; the oldest one is cut off beyond that.
constexpr int kVoices = 12;

using Pcm = std::vector<int16_t>;

Pcm ToPcm(const Audio::Synth& synth) {
    const Audio::Samples samples = synth ? synth() : Audio::Samples{};
    Pcm pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [](float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); });
    return pcm;
}

// What a worker thread opened: the output (null when there is none), and the samples of
// every sound defined when it started.
struct Opened {
    audio_output::Output* output = nullptr;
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
    std::map<std::string, audio_output::Buffer, std::less<>> buffers;
    std::set<std::string, std::less<>> warned;
    std::deque<Audio::Played> recent;
    audio_output::Output* output = nullptr;
    int nextVoice = 0;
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

void MakeBuffer(State& s, const std::string& name, const Pcm& pcm) {
    audio_output::Buffer& buffer = s.buffers[name];
    buffer = audio_output::Fill(s.output, buffer, pcm.data(), pcm.size(), Audio::kSampleRate);
}

void MakeBuffer(State& s, const std::string& name, const Audio::Synth& synth) { MakeBuffer(s, name, ToPcm(synth)); }

// The output made the one that plays, with its voices and a buffer of every defined sound
// (from `pcm` where it holds the sound's samples). False, with everything closed, if it won't.
bool TakeOver(State& s, audio_output::Output* output, const std::map<std::string, Pcm, std::less<>>& pcm,
              const std::set<std::string, std::less<>>& stale, Clock::time_point started, Clock::time_point openedAt) {
    if (output && !audio_output::Activate(output, kVoices)) output = nullptr;
    if (!output) {
        if (!s.warnedNoDevice) Log::Warning("Audio: no sound device could be opened; the game plays silently");
        s.warnedNoDevice = true;
        return false;
    }
    s.output = output;
    s.openedAt = openedAt;
    s.nextVoice = 0;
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

void StartSound(State& s, audio_output::Buffer buffer);

// Takes over what the worker opened, once it is done (or, with `wait`, when it is).
void Settle(State& s, bool wait) {
    if (!s.opening.valid()) return;
    if (!wait && s.opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Opened o = s.opening.get();
    const std::set<std::string, std::less<>> stale = std::move(s.definedWhileOpening);
    std::vector<Asked> asked = std::move(s.asked);
    s.definedWhileOpening.clear();
    s.asked.clear();
    if (!TakeOver(s, o.output, o.pcm, stale, o.started, o.openedAt)) return;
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

// A voice that is not playing, else the one started longest ago, cut off.
int FreeVoice(State& s) {
    for (int i = 0; i < kVoices; ++i) {
        const int k = (s.nextVoice + i) % kVoices;
        if (!audio_output::IsPlaying(s.output, k)) {
            s.nextVoice = (k + 1) % kVoices;
            return k;
        }
    }
    const int voice = s.nextVoice;
    s.nextVoice = (s.nextVoice + 1) % kVoices;
    audio_output::Stop(s.output, voice);
    return voice;
}

void StartSound(State& s, audio_output::Buffer buffer) { audio_output::Start(s.output, FreeVoice(s), buffer); }

}  // namespace

void Audio::Define(const std::string& name, Synth synth) {
    State& s = S();
    Settle(s, false);
    if (s.output) MakeBuffer(s, name, synth);
    if (s.opening.valid()) s.definedWhileOpening.insert(name);
    s.synths[name] = std::move(synth);
}

bool Audio::IsDefined(std::string_view name) { return S().synths.count(name) > 0; }

bool Audio::Open() {
    State& s = S();
    Settle(s, true);
    if (s.output) return true;
    const Clock::time_point start = Clock::now();
    audio_output::Output* output = audio_output::Open();
    return TakeOver(s, output, {}, {}, start, Clock::now());
}

void Audio::OpenInBackground() {
#if defined(__EMSCRIPTEN__)
    Open();
#else
    State& s = S();
    Settle(s, false);
    if (s.output || s.opening.valid()) return;
    // The samples are made on the worker too, from the sounds defined now.
    std::map<std::string, Synth, std::less<>> synths = s.synths;
    s.opening = std::async(std::launch::async, [synths = std::move(synths)] {
        Opened o;
        o.started = Clock::now();
        o.output = audio_output::Open();
        o.openedAt = Clock::now();
        if (o.output)
            for (const auto& [name, synth] : synths) o.pcm.emplace(name, ToPcm(synth));
        return o;
    });
#endif
}

void Audio::Update() { Settle(S(), false); }

void Audio::Close() {
    State& s = S();
    Settle(s, true);
    if (!s.output) return;
    audio_output::Close(s.output);
    s.output = nullptr;
    s.buffers.clear();
}

bool Audio::IsOpen() {
    State& s = S();
    Settle(s, false);
    return s.output != nullptr;
}

std::string Audio::DeviceName() { return audio_output::Name(S().output); }

void Audio::Play(std::string_view name) {
    State& s = S();
    Settle(s, false);
    const int64_t frame = Time::frameCount();
    for (auto it = s.recent.rbegin(); it != s.recent.rend() && it->frame == frame; ++it)
        if (it->name == name) return;

    Played p{std::string(name), frame, -1};
    if (s.output) {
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
