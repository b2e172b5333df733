#include "engine/input/Input.h"

#include <algorithm>

namespace pl {

void Input::SetPointer(bool down, Vector2 position) {
    rawPos_ = position;
    if (down == rawDown_) return;
    rawDown_ = down;
    if (queue_.size() >= kMaxQueued) {
        queue_.pop_back();  // this transition undoes the last queued one
        return;
    }
    queue_.push_back({down, position});
}

void Input::SampleFrame() {
    // The queue starts with the opposite of the sampled state and alternates from there, so
    // its front is always the next change of this frame.
    Button b{button0_.held, false, false};
    pos_ = rawPos_;
    if (!queue_.empty()) {
        const Transition t = queue_.front();
        queue_.pop_front();
        b = t.down ? Button{true, true, false} : Button{false, false, true};
        // With more changes still waiting, this frame sits where its own change happened.
        if (!queue_.empty()) pos_ = t.position;
    }
    button0_ = b;
    keys_.swap(rawKeys_);
    rawKeys_.clear();
    text_.swap(rawText_);
    rawText_.clear();
}

bool Input::GetKeyDown(Key k) { return std::find(keys_.begin(), keys_.end(), k) != keys_.end(); }

void Input::Reset() {
    button0_ = {false, false, false};
    rawDown_ = false;
    queue_.clear();
    rawPos_ = pos_ = {0, 0};
    rawKeys_.clear();
    keys_.clear();
    rawText_.clear();
    text_.clear();
}

}  // namespace pl
