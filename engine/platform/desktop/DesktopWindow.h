// The desktop window: a GLFW window with a GL 3.3 core context and the GL backend, feeding
// the engine's input and screen size. RunDesktop drives it one frame at a time; benchmarks
// and smoke tests use it directly to draw frames of their own.
//
// One window at a time (GLFW's callbacks reach it through a single slot). Pointer positions
// go to Input in framebuffer pixels with the origin at the bottom left (GLFW reports window
// units from the top left); mouse button 0 is the pointer; keys and typed text go to Input for
// the focused input field.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Function.h"
#include "engine/render/GlRenderer.h"

struct GLFWwindow;

namespace pl {

struct WindowDesc {
    int width = 540;    // window units; the framebuffer may be larger on high-DPI screens
    int height = 960;
    std::string title = "Parkline";
    bool vsync = true;
    // Multisampling: -1 picks 4 samples on a GPU and none on a software rasteriser, where 4x
    // costs about a third of each frame and a hundred milliseconds of start-up; 0 for none.
    int samples = -1;
    bool resizable = true;
    // Called once GLFW is up, just before the GL context is made (the longest step of a
    // window's start): work that another thread can do meanwhile starts here.
    Function<void()> whileContextIsMade;
};

class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window and the renderer; false with `error` set if either fails.
    bool Open(const WindowDesc& desc, std::string* error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Handles window events (input, resizes); call once per frame before the world's frame.
    void PollEvents();
    bool closeRequested() const;
    void Swap();

    int framebufferWidth() const { return fbW_; }
    int framebufferHeight() const { return fbH_; }
    GlRenderer& renderer() { return renderer_; }

    // Installs the world's render hook (the 3D scene from the main camera); RemoveHooks undoes it.
    void InstallRenderHook();
    void RemoveHooks();
    // Draws this frame's UI list over the scene (after the world's GUI pass) and resolves the
    // multisampled frame into the window.
    void DrawUi();
    // Saves what the framebuffer shows as a PNG; false with a logged error if it can't.
    bool SaveScreenshot(const std::string& path);

private:
    friend struct DesktopCallbacks;
    void UpdateFramebufferSize();

    GLFWwindow* window_ = nullptr;
    GlRenderer renderer_;
    int fbW_ = 1, fbH_ = 1;
    bool installedHook_ = false;
};

// Writes RGBA pixels (top row first) as a PNG; false if the file can't be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace pl
