#include "engine/input/Input.h"

#include <algorithm>

namespace pl {

void Input::SetPointer(bool down, Vector2 position) {
    rawPos_ = position;
    if (down && !rawDown_) pressedSinceSample_ = true;
    if (!down && rawDown_) releasedSinceSample_ = true;
    rawDown_ = down;
}

void Input::SampleFrame() {
    // A press and a release between two samples still make one frame held (down) and a
    // release at the next sample, so a quick tap is never lost to a slow frame.
    Button b{false, false, false};
    if (!button0_.held) {
        if (rawDown_ || pressedSinceSample_) {
            b.held = b.down = true;
            pendingRelease_ = !rawDown_;
        }
    } else if (pendingRelease_ || !rawDown_ || releasedSinceSample_) {
        b.up = true;
        pendingRelease_ = false;
    } else {
        b.held = true;
    }
    button0_ = b;
    pressedSinceSample_ = releasedSinceSample_ = false;
    pos_ = rawPos_;
    keys_.swap(rawKeys_);
    rawKeys_.clear();
    text_.swap(rawText_);
    rawText_.clear();
}

bool Input::GetKeyDown(Key k) { return std::find(keys_.begin(), keys_.end(), k) != keys_.end(); }

void Input::Reset() {
    button0_ = {false, false, false};
    rawDown_ = pressedSinceSample_ = releasedSinceSample_ = pendingRelease_ = false;
    rawPos_ = pos_ = {0, 0};
    rawKeys_.clear();
    keys_.clear();
    rawText_.clear();
    text_.clear();
}

}  // namespace pl
