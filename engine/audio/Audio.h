// Short sound effects: openal-soft on the desktop, Web Audio in the browser, each behind the
// small device layer of engine/audio/AudioOutput.h. Which voice a sound plays on, and which one
// is cut off when all are busy, is decided here for both.
//
// A sound is defined once by name with the function that makes its samples. Open() finds the
// output device and turns every defined sound into a buffer, so a run that never opens one (a
// headless run) opens no device and synthesises nothing. Play() always notes the sound among
// the recent plays, which the runner's state dump lists, and reaches the speakers only while a
// device is open.
//
// A window's start opens the device on a worker thread (OpenInBackground), which takes the
// sound card's time off the first frame; the main thread takes the open device over at its
// next call into Audio (Update() once a frame, Play, Define...). A sound played before that is
// heard once the device is open if it was asked for at most kLateness before, else only noted.
//
// In the browser an audio context starts suspended until the page gets a user gesture; the
// output resumes it on the first pointer or key event, and puts it on the page's test hook as
// window.parkline.audioContext.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Function.h"

namespace pl {

class Audio {
public:
    static constexpr int kSampleRate = 22050;
    using Samples = std::vector<float>;  // mono, -1..1, at kSampleRate
    using Synth = Function<Samples()>;

    struct Played {
        std::string name;
        int64_t frame = 0;  // Time::frameCount() when it was played
        // Wall-clock seconds since the device opened; -1 when no device is open.
        double seconds = -1;
    };
    static constexpr size_t kRecent = 20;

    // (Re)defines the sound `name`; while a device is open its buffer is made at once.
    static void Define(const std::string& name, Synth synth);
    static bool IsDefined(std::string_view name);

    // Opens the default output device and makes a buffer of every defined sound. Without a
    // device it writes one warning and returns false: plays are then only noted. Opening while
    // open does nothing and returns true.
    static bool Open();
    // Starts opening the device on a worker thread and returns at once; the buffers are made
    // when the main thread takes it over. Does nothing while open or opening. The browser,
    // which has no threads here, opens at once.
    static void OpenInBackground();
    // Takes over a device the worker has opened (or notes that none could be), and plays the
    // sounds asked for meanwhile. Cheap; the desktop loop calls it every frame.
    static void Update();
    // How late a sound asked for while the device was opening may still start.
    static constexpr double kLateness = 0.25;
    // Stops every sound, frees the buffers and closes the device (a file backend finishes its
    // file here); waits for a device still being opened, and closes it too.
    static void Close();
    static bool IsOpen();
    // The open device's name; "" when none is open.
    static std::string DeviceName();

    // Plays the sound `name` once. A sound already started in this frame is not started again
    // (both cars of one bump report it), so it is not noted twice either. A name nothing
    // defined is noted and, with a device open, warned about once.
    static void Play(std::string_view name);

    // The last kRecent plays, oldest first: what the runner's state dump lists.
    static const std::deque<Played>& Recent();
    static void ClearRecent();
};

}  // namespace pl
