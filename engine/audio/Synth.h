// A few lines of synthesis for short sound effects: tones that sweep in pitch, with a quick
// attack and an exponential fade, mixed into a buffer of samples at Audio::kSampleRate.
#pragma once

#include "engine/audio/Audio.h"

namespace pl::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Tone {
    float start = 0;     // seconds into the buffer
    float length = 0.1f; // seconds
    float freq = 440;    // Hz at the start (for noise: how often a new random value is drawn)
    float freqEnd = 0;   // Hz at the end, swept exponentially; 0 keeps freq
    Wave wave = Wave::Sine;
    float gain = 0.4f;    // peak amplitude
    float attack = 0.004f;  // seconds of linear rise
    float decay = 0;     // seconds for the level to fall to 1/e; 0 holds it to the end
};

// Mixes the tone into `out`, growing it as needed. Every tone ends with a short fade, so it
// never stops with a click.
void Add(Audio::Samples& out, const Tone& tone);

}  // namespace pl::synth
