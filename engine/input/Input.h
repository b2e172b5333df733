// Pointer and keyboard input as two snapshots: what the platform (or a script) reports now,
// and what the frame sampled. "Went down this frame" is "down now and not at the last sample".
// Positions are pixels with the origin at the bottom left of the screen.
//
// The pointer's presses and releases wait in a queue, and each frame takes at most one of them:
// a press makes a frame "went down" (and held), a release a frame "went up". So every press
// and release between two samples counts, in order, however close together they come (a
// second tap right after a release is a later frame's press, never lost), and a press is
// always followed by at least one frame held before its release goes up.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pl {

enum class Key { None, Escape, Enter, Backspace, Delete, Left, Right, Home, End, Tab, Space, F1 };

class Input {
public:
    // Frame-sampled state; button 0 is the primary pointer (mouse or a touch).
    static bool GetMouseButton(int button) { return Sample(button).held; }
    static bool GetMouseButtonDown(int button) { return Sample(button).down; }
    static bool GetMouseButtonUp(int button) { return Sample(button).up; }
    static Vector3 mousePosition() { return {pos_.x, pos_.y, 0}; }
    static bool GetKeyDown(Key k);
    // Text typed since the last frame (UTF-8).
    static const std::string& inputString() { return text_; }

    // Platform and script side: report the raw state; it is sampled at the next frame.
    static void SetPointer(bool down, Vector2 position);
    static void MovePointer(Vector2 position) { rawPos_ = position; }
    static void PressKey(Key k) { rawKeys_.push_back(k); }
    static void TypeText(const std::string& utf8) { rawText_ += utf8; }

    // Called by the world at the start of each frame.
    static void SampleFrame();
    static void Reset();

private:
    struct Button {
        bool held, down, up;
    };
    static Button Sample(int button) { return button == 0 ? button0_ : Button{false, false, false}; }

    struct Transition {
        bool down;
        Vector2 position;
    };
    // Far more than a finger makes in a frame; a full queue drops its newest tap whole, so
    // presses and releases still alternate and the last one reported stands.
    static constexpr size_t kMaxQueued = 64;

    static inline Button button0_{false, false, false};
    static inline bool rawDown_ = false;  // after every reported transition, queued or not
    static inline std::deque<Transition> queue_;
    static inline Vector2 rawPos_{0, 0}, pos_{0, 0};
    static inline std::vector<Key> rawKeys_, keys_;
    static inline std::string rawText_, text_;
};

// Screen size in pixels (the framebuffer). Headless runs use 540 x 960, a portrait phone.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static void SetSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }
    static void SetDpi(float d) { dpi_ = d; }
    // The 3D scene's share of the framebuffer's resolution (1: all of it); the web loop lowers
    // it while frames run long, and the UI keeps every pixel meanwhile.
    static float renderScale() { return renderScale_; }
    static void SetRenderScale(float s) { renderScale_ = s; }

private:
    static inline int width_ = 540, height_ = 960;
    static inline float dpi_ = 160;
    static inline float renderScale_ = 1;
};

}  // namespace pl
