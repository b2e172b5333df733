// Listener lists for widget events (a button's click, a slider's new value, ...).
//
//   button->onClick.AddListener([] { Log::Info("clicked"); });
//
// Listeners run in the order they were added. A listener may add or remove listeners while the
// event runs; the change applies from the next Invoke.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace pl {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener l) {
        listeners_.push_back({nextId_, std::move(l)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return int(listeners_.size()); }

    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        const std::vector<Entry> copy = listeners_;
        for (const Entry& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace pl
