/*
 * Builds sound effects by adding tones sample by sample into a shared buffer. Each tone steps a
 * phase through its wave and scales the result by attack, decay and closing fade. Overlapping
 * tones sum without clamping here.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pl::synth {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kFadeOut = 0.006f;  // seconds

// One period of the wave at phase p in [0, 1).
float Shape(Wave w, float p, uint32_t& noise, float& held, float& lastP) {
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * p);
        case Wave::Square: return p < 0.5f ? 1.0f : -1.0f;
        case Wave::Triangle: return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
        case Wave::Saw: return 2.0f * p - 1.0f;
        case Wave::Noise:
            // A new value each period: the frequency colours the noise.
            if (p < lastP) {
                // The top 24 bits, 0 to 16777215, divided by 8388608 give 0 to just under 2, so
                // held lies in -1 to just under 1.
                noise = noise * 1664525u + 1013904223u;
                held = float(noise >> 8) / float(1u << 23) - 1.0f;
            }
            lastP = p;
            return held;
    }
    return 0;
}

}  // namespace

void Add(Audio::Samples& out, const Tone& t) {
    const float rate = float(Audio::kSampleRate);
    const size_t first = size_t(std::max(0.0f, t.start) * rate);
    const size_t count = size_t(std::max(0.0f, t.length) * rate);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    const float endFreq = t.freqEnd > 0 ? t.freqEnd : t.freq;
    uint32_t noise = 22222u;
    // lastP starts at 1, above the first phase of 0, so noise draws a value on its very first
    // sample.
    float held = 0, lastP = 1, phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const float s = float(i) / rate;
        const float u = count > 1 ? float(i) / float(count - 1) : 0.0f;
        // Equal times give equal ratios: from 400 Hz to 100 Hz, halfway is 400 * 0.25^0.5 = 200
        // Hz.
        const float f = t.freq * std::pow(endFreq / t.freq, u);
        float level = t.gain;
        if (t.attack > 0 && s < t.attack) level *= s / t.attack;
        if (t.decay > 0) level *= std::exp(-s / t.decay);
        level *= std::min(1.0f, (t.length - s) / kFadeOut);
        out[first + i] += level * Shape(t.wave, phase, noise, held, lastP);
        // Summing the phase step by step keeps the wave continuous while f changes.
        phase += f / rate;
        phase -= std::floor(phase);
    }
}

}  // namespace pl::synth
