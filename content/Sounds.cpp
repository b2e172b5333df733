/*
 * Builds each sound effect as a short list of tones mixed into one sample buffer, with no audio
 * files involved. Registration only hands the audio engine a name and a callback per enum member;
 * the callback later runs the switch, which picks the tones and has them summed. Nothing is cached
 * here, so each callback run synthesizes its sound afresh.
 */
#include "content/Sounds.h"

#include "engine/audio/Synth.h"

namespace pl::content {

using synth::Tone;
using synth::Wave;

namespace {

// Notes, in Hz.
constexpr float C4 = 261.6f, E4 = 329.6f, G4 = 392.0f, C5 = 523.3f, E5 = 659.3f, G5 = 784.0f, B5 = 987.8f,
                C6 = 1046.5f, E6 = 1318.5f;

// Every tone is added into the same buffer, so tones whose times overlap sound together; an empty
// list gives an empty buffer.
Audio::Samples Mix(std::initializer_list<Tone> tones) {
    Audio::Samples out;
    for (const Tone& t : tones) synth::Add(out, t);
    return out;
}

}  // namespace

Audio::Samples MakeSound(Snd s) {
    switch (s) {
        case Snd::CarTap:  // a quick rising pop
            // Designated initializers must follow the order in which Tone declares its fields, and
            // omitted ones keep its defaults.
            return Mix({{.length = 0.07f, .freq = 620, .freqEnd = 940, .gain = 0.45f, .decay = 0.025f}});
        case Snd::Order:  // two notes up
            // The second note enters at 0.07, before the first ends at 0.08, so no gap is heard.
            return Mix({{.length = 0.08f, .freq = C5, .wave = Wave::Triangle, .gain = 0.4f, .decay = 0.05f},
                        {.start = 0.07f, .length = 0.11f, .freq = G5, .wave = Wave::Triangle, .gain = 0.4f, .decay = 0.06f}});
        case Snd::Refused:  // a low double buzz
            // Here the second buzz waits until 0.11, leaving 0.03 of silence that separates the
            // two.
            return Mix({{.length = 0.08f, .freq = 150, .wave = Wave::Square, .gain = 0.18f},
                        {.start = 0.11f, .length = 0.08f, .freq = 140, .wave = Wave::Square, .gain = 0.18f}});
        case Snd::Bump:  // a thud: a falling low tone under a burst of noise
            return Mix({{.length = 0.18f, .freq = 120, .freqEnd = 55, .gain = 0.55f, .decay = 0.06f},
                        {.length = 0.1f, .freq = 1800, .wave = Wave::Noise, .gain = 0.25f, .decay = 0.025f}});
        case Snd::Park:  // a two-note chime
            return Mix({{.length = 0.3f, .freq = C6, .gain = 0.35f, .decay = 0.09f},
                        {.start = 0.08f, .length = 0.35f, .freq = E6, .gain = 0.3f, .decay = 0.11f}});
        case Snd::Coin:  // the counter's ding
            return Mix({{.length = 0.07f, .freq = B5, .wave = Wave::Square, .gain = 0.14f},
                        {.start = 0.07f, .length = 0.3f, .freq = E6, .wave = Wave::Square, .gain = 0.14f, .decay = 0.09f}});
        case Snd::LevelCompleted:  // an arpeggio up to a held top note
            // Starts are 0.1 apart but notes last 0.12, so neighbours overlap by 0.02; the whole
            // runs to 0.3 + 0.55 = 0.85.
            return Mix({{.length = 0.12f, .freq = C5, .wave = Wave::Triangle, .gain = 0.35f},
                        {.start = 0.1f, .length = 0.12f, .freq = E5, .wave = Wave::Triangle, .gain = 0.35f},
                        {.start = 0.2f, .length = 0.12f, .freq = G5, .wave = Wave::Triangle, .gain = 0.35f},
                        {.start = 0.3f, .length = 0.55f, .freq = C6, .wave = Wave::Triangle, .gain = 0.4f, .decay = 0.22f}});
        case Snd::OutOfMoves:  // three notes down, the last one sagging
            return Mix({{.length = 0.17f, .freq = G4, .wave = Wave::Saw, .gain = 0.2f, .decay = 0.12f},
                        {.start = 0.18f, .length = 0.17f, .freq = E4, .wave = Wave::Saw, .gain = 0.2f, .decay = 0.12f},
                        {.start = 0.36f, .length = 0.45f, .freq = C4, .freqEnd = 220, .wave = Wave::Saw, .gain = 0.2f, .decay = 0.2f}});
        case Snd::Button:  // a short tick
            return Mix({{.length = 0.035f, .freq = 1500, .gain = 0.4f, .decay = 0.01f}});
    }
    // Reached only by a value with no case above, which yields empty samples.
    return {};
}

void RegisterSounds() {
    // Capturing s by value matters: the callback outlives this loop iteration.
    for (Snd s : EnumMembers<Snd>::values) Audio::Define(ToString(s), [s] { return MakeSound(s); });
}

}  // namespace pl::content
