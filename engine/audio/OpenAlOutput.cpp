// Audio's device layer on the desktop: openal-soft. Each voice is a source.
#if !defined(__EMSCRIPTEN__)

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <vector>

#include "engine/audio/AudioOutput.h"

namespace pl::audio_output {

struct Output {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Indexed by voice number. Empty until Activate sizes it, so the voice functions may only be
    // called after that.
    std::vector<ALuint> sources;
    // Every buffer Fill has generated, kept so that Close can delete them all.
    std::vector<ALuint> buffers;
};

Output* Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    // The game's sounds go through no effects: without auxiliary sends each of the mixer's
    // voices is smaller (openal-soft makes 256 of them whatever the sources asked for).
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    // The context is created but not made current here: Activate does that on the main thread, so
    // a worker may run Open.
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return new Output{device, context, {}, {}};
}

bool Activate(Output* out, int voices) {
    if (!alcMakeContextCurrent(out->context)) {
        alcDestroyContext(out->context);
        alcCloseDevice(out->device);
        delete out;
        return false;
    }
    out->sources.assign(size_t(voices), 0);
    alGenSources(ALsizei(voices), out->sources.data());
    return true;
}

// The order matters: sources go before buffers, since OpenAL refuses to delete a buffer still
// attached to a source, and both go while the context is still current.
void Close(Output* out) {
    if (!out) return;
    for (ALuint src : out->sources) alSourceStop(src);
    alDeleteSources(ALsizei(out->sources.size()), out->sources.data());
    alDeleteBuffers(ALsizei(out->buffers.size()), out->buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(out->context);
    alcCloseDevice(out->device);
    delete out;
}

std::string Name(const Output* out) {
    const ALCchar* n = out ? alcGetString(out->device, ALC_DEVICE_SPECIFIER) : nullptr;
    return n ? n : "";
}

Buffer Fill(Output* out, Buffer buffer, const int16_t* samples, size_t count, int rate) {
    if (!buffer) {
        alGenBuffers(1, &buffer);
        out->buffers.push_back(buffer);
    }
    // The size is in bytes: 22050 samples are 44100. OpenAL copies them, so the caller may free
    // its array afterwards.
    alBufferData(buffer, AL_FORMAT_MONO16, samples, ALsizei(count * sizeof(int16_t)), rate);
    return buffer;
}

// A source never started is AL_INITIAL and one that has run out is AL_STOPPED; both count as free.
bool IsPlaying(Output* out, int voice) {
    ALint state = 0;
    alGetSourcei(out->sources[size_t(voice)], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void Stop(Output* out, int voice) { alSourceStop(out->sources[size_t(voice)]); }

void Start(Output* out, int voice, Buffer buffer) {
    const ALuint src = out->sources[size_t(voice)];
    // OpenAL rejects a new AL_BUFFER on a playing source, hence the rule that the voice is stopped
    // first.
    alSourcei(src, AL_BUFFER, ALint(buffer));
    alSourcePlay(src);
}

}  // namespace pl::audio_output

#endif
