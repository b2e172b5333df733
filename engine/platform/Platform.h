// The loops that drive the world: headless (fixed 1/60 s frames, as fast as the CPU allows),
// desktop (a GLFW window) and web (the browser's animation frames). Each calls one frame
// function; nothing above this folder knows which loop runs.
#pragma once

#include <string>

#include "engine/core/Function.h"

namespace pl {

struct RunOptions {
    int width = 540;    // portrait phone by default
    int height = 960;
    long frames = -1;   // stop after this many frames; -1 runs until quit
    float frameSeconds = 1.0f / 60.0f;  // headless frame length
    std::string title = "Parkline";
    std::string screenshotPath;         // desktop: save the last frame here and exit
    bool fixedStep = false;             // desktop: frames of frameSeconds, not of the clock
    int samples = -1;                   // desktop multisampling; -1: the window's own choice
    // Called after every frame; returning false ends the run.
    Function<bool()> afterFrame;
};

// Hooks the engine's systems (physics steps, UI routing and drawing) into the world.
// Every loop calls it once before the first frame; calling it again does nothing.
void InstallEngineSystems();

// Runs frames until `frames` are done, the world is asked to quit, or afterFrame says stop.
// Returns the process exit code (0 on a normal end).
int RunHeadless(const RunOptions& options);

// Opens the window and runs until it is closed (or as RunHeadless says). Returns 1 with a
// message if no window can be opened.
int RunDesktop(const RunOptions& options);

// Asks the loop that draws to save the next frame it shows as a PNG: the picture is read once
// the UI is drawn, before the frame is shown. `done` hears, after that frame, whether the file
// was written. Returns false, and never calls `done`, while no window draws (headless runs).
bool RequestScreenshot(const std::string& path, Function<void(bool written)> done);

}  // namespace pl
