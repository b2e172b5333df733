// The device layer under Audio: one open output with its buffers and voices. Audio decides
// which sound plays on which voice and when; this only does it. openal-soft on the desktop
// (engine/audio/OpenAlOutput.cpp), Web Audio in the browser (engine/platform/web/WebAudioOutput.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pl::audio_output {

struct Output;  // each platform's own

// A buffer of an open output; 0 is none.
using Buffer = uint32_t;

// Opens the default output device, or returns null if there is none. Safe on a worker thread;
// nothing plays until Activate.
Output* Open();
// On the main thread: makes the output the one that plays, with `voices` voices. False, with
// the output closed (and `out` no longer valid), if it won't.
bool Activate(Output* out, int voices);
// Stops every voice, frees every buffer and closes the device. Null does nothing.
void Close(Output* out);
std::string Name(const Output* out);

// Fills `buffer` with mono 16-bit samples at `rate`, making a new buffer when it is 0; returns it.
Buffer Fill(Output* out, Buffer buffer, const int16_t* samples, size_t count, int rate);

// Whether `voice` (0 to voices - 1) is still playing what it was last given.
bool IsPlaying(Output* out, int voice);
void Stop(Output* out, int voice);
// Plays `buffer` on `voice` from its start; the voice is not playing (else Stop it first).
void Start(Output* out, int voice, Buffer buffer);

}  // namespace pl::audio_output
