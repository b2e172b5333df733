/*
 * Ties a GLFW window, its GL context and the renderer into one lifetime: Open brings them up in
 * that order and Close takes them down in reverse. In between, a frame polls events, lets the
 * world draw through the render hook, adds the UI and swaps. GLFW's callbacks fire inside the poll
 * and pass pointer, keys and text to Input. The framebuffer size, refreshed at every poll, is
 * shared by the drawing calls, the screenshot and Screen.
 */
#if defined(PARKLINE_WINDOW)

#include "engine/platform/desktop/DesktopWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Gl.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Font.h"

namespace pl {

namespace {
DesktopWindow* g_window = nullptr;  // the window GLFW's callbacks talk to
// GLFW's calls return only failure, so the callback keeps the text here for Open's message. Open
// clears it first, so an older error is not reported.
std::string g_glfwError;

void OnGlfwError(int, const char* text) { g_glfwError = text ? text : "unknown GLFW error"; }

// Key::None makes KeyEvent drop the key; printable characters arrive through CharEvent instead.
Key MapKey(int key) {
    switch (key) {
        case GLFW_KEY_ESCAPE: return Key::Escape;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: return Key::Enter;
        case GLFW_KEY_BACKSPACE: return Key::Backspace;
        case GLFW_KEY_DELETE: return Key::Delete;
        case GLFW_KEY_LEFT: return Key::Left;
        case GLFW_KEY_RIGHT: return Key::Right;
        case GLFW_KEY_HOME: return Key::Home;
        case GLFW_KEY_END: return Key::End;
        case GLFW_KEY_TAB: return Key::Tab;
        case GLFW_KEY_SPACE: return Key::Space;
        case GLFW_KEY_F1: return Key::F1;
        default: return Key::None;
    }
}

// Window units from the top left -> framebuffer pixels from the bottom left.
Vector2 ToScreen(GLFWwindow* w, double x, double y) {
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(w, &ww, &wh);
    glfwGetFramebufferSize(w, &fw, &fh);
    // A zero-sized window would divide by zero, hence the fallback of 1. With a 540x960 window and
    // a 1080x1920 framebuffer both scales are 2, so (100, 200) becomes (200, 1520).
    const double sx = ww > 0 ? double(fw) / ww : 1, sy = wh > 0 ? double(fh) / wh : 1;
    return {float(x * sx), float(fh - y * sy)};
}
}  // namespace

// A struct rather than free functions, because DesktopWindow befriends it to let FramebufferSize
// call a private method.
struct DesktopCallbacks {
    static void MouseButton(GLFWwindow* w, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        double x = 0, y = 0;
        glfwGetCursorPos(w, &x, &y);
        // The position goes along with the button state, so a press lands correctly even if no
        // move came before it.
        Input::SetPointer(action == GLFW_PRESS, ToScreen(w, x, y));
    }
    static void CursorPos(GLFWwindow* w, double x, double y) { Input::MovePointer(ToScreen(w, x, y)); }
    static void KeyEvent(GLFWwindow*, int key, int, int action, int) {
        // Repeats count as presses, so holding Backspace keeps deleting; releases are dropped.
        if (action != GLFW_PRESS && action != GLFW_REPEAT) return;
        const Key k = MapKey(key);
        if (k != Key::None) Input::PressKey(k);
    }
    static void CharEvent(GLFWwindow*, unsigned cp) {
        std::string s;
        AppendUtf8(s, char32_t(cp));
        Input::TypeText(s);
    }
    static void FramebufferSize(GLFWwindow*, int, int) {
        if (g_window) g_window->UpdateFramebufferSize();
    }
};

DesktopWindow::~DesktopWindow() { Close(); }

bool DesktopWindow::Open(const WindowDesc& d, std::string* error) {
    // An open window is kept as it is, and the new description is ignored.
    if (window_) return true;
    if (g_window) {
        if (error) *error = "another window is already open";
        return false;
    }
    g_glfwError.clear();
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        if (error) *error = "GLFW could not start (" + (g_glfwError.empty() ? std::string("no display?") : g_glfwError) + ")";
        return false;
    }
    // This work has already started if a later step fails, so the caller has to end it then, as
    // RunDesktop does with Audio::Close().
    if (d.whileContextIsMade) d.whileContextIsMade();
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // macOS gives a core profile context only when forward compatibility is requested.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, d.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_COCOA_RETINA_FRAMEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, 0);  // multisampling is the renderer's offscreen target
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    window_ = glfwCreateWindow(d.width > 0 ? d.width : 540, d.height > 0 ? d.height : 960, d.title.c_str(), nullptr, nullptr);
    if (!window_) {
        if (error)
            *error = "no OpenGL 3.3 core window (" + (g_glfwError.empty() ? std::string("unknown reason") : g_glfwError) + ")";
        glfwTerminate();
        return false;
    }
    g_window = this;
    // The swap interval and the renderer's GL calls act on the current context, so this comes
    // before both.
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(d.vsync ? 1 : 0);
    glfwSetMouseButtonCallback(window_, DesktopCallbacks::MouseButton);
    glfwSetCursorPosCallback(window_, DesktopCallbacks::CursorPos);
    glfwSetKeyCallback(window_, DesktopCallbacks::KeyEvent);
    glfwSetCharCallback(window_, DesktopCallbacks::CharEvent);
    glfwSetFramebufferSizeCallback(window_, DesktopCallbacks::FramebufferSize);
    float sx = 1, sy = 1;
    glfwGetWindowContentScale(window_, &sx, &sy);
    // A content scale of 1 stands for 96 dpi, so 1.5 gives 144.
    Screen::SetDpi(96.0f * sx);
    // The size callback reports only changes, so the initial size is read here.
    UpdateFramebufferSize();
    std::string why;
    if (!renderer_.Init(&why)) {
        if (error) *error = "the renderer could not start: " + why;
        // window_ is already set, so Close() undoes the whole start, GLFW included.
        Close();
        return false;
    }
    renderer_.SetSamples(d.samples >= 0 ? d.samples : renderer_.softwareRasteriser() ? 0 : 4);
    return true;
}

void DesktopWindow::Close() {
    // Makes a repeated call do nothing, such as the destructor's after an explicit Close().
    if (!window_) return;
    RemoveHooks();
    // The renderer shuts down while its context is current and still exists; destroying the window
    // first would take the context away.
    glfwMakeContextCurrent(window_);
    renderer_.Shutdown();
    glfwDestroyWindow(window_);
    window_ = nullptr;
    if (g_window == this) g_window = nullptr;
    glfwTerminate();
}

void DesktopWindow::UpdateFramebufferSize() {
    if (!window_) return;
    glfwGetFramebufferSize(window_, &fbW_, &fbH_);
    // A minimised window can report 0x0; at least one pixel keeps later size ratios and render
    // targets valid.
    fbW_ = std::max(fbW_, 1);
    fbH_ = std::max(fbH_, 1);
    Screen::SetSize(fbW_, fbH_);
}

void DesktopWindow::PollEvents() {
    if (!window_) return;
    glfwPollEvents();
    UpdateFramebufferSize();
}

// A window that is not open counts as closing, so a frame loop ends.
bool DesktopWindow::closeRequested() const { return !window_ || glfwWindowShouldClose(window_); }

void DesktopWindow::Swap() {
    if (window_) glfwSwapBuffers(window_);
}

void DesktopWindow::InstallRenderHook() {
    // The hook captures this window and reads the size at each call, so resizing needs no
    // reinstall, but it must be removed before the window goes.
    World::Get().render = [this] { renderer_.RenderScene(Camera::main(), fbW_, fbH_); };
    installedHook_ = true;
}

void DesktopWindow::RemoveHooks() {
    // Leaves the world's hook alone unless this window installed one.
    if (!installedHook_) return;
    World::Get().render = nullptr;
    installedHook_ = false;
}

void DesktopWindow::DrawUi() {
    renderer_.RenderUi(UiDrawList::Frame(), fbW_, fbH_);
    renderer_.Present(fbW_, fbH_);
}

bool DesktopWindow::SaveScreenshot(const std::string& path) {
    // Four bytes per pixel, so the alpha values sit at indices 3, 7, 11 and so on.
    std::vector<uint8_t> px = renderer_.ReadPixels(fbW_, fbH_);
    // The window shows an opaque picture whatever alpha blending left in the framebuffer.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    if (!WritePng(path, fbW_, fbH_, px)) {
        Log::Error("Screenshot: couldn't write '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace pl

#endif  // PARKLINE_WINDOW
