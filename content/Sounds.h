// The game's sound set: every Snd made from a few tones (engine/audio/Synth.h) at start-up, so
// nothing is downloaded. Each has a pitch of its own, so they are told apart by ear (and by a
// spectrum in the tests).
#pragma once

#include "Scripts/Main/Enum/Snd.h"
#include "engine/audio/Audio.h"

namespace pl::content {

// The samples of one sound.
Audio::Samples MakeSound(Snd s);

// Defines every Snd with the engine's audio under its name; the samples are made when a
// device opens.
void RegisterSounds();

}  // namespace pl::content
