// Listener lists for widget events (a button's click, a slider's new value, ...).
//
//   button->onClick.AddListener([] { Log::Info("clicked"); });
//
// Listeners run in the order they were added. A listener may add or remove listeners while the
// event runs; the change applies from the next Invoke.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Function.h"

namespace pl {

template <class... Args>
class UiEvent {
public:
    using Listener = Function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener l) {
        listeners_.push_back(std::make_shared<const Entry>(Entry{nextId_, std::move(l)}));
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const std::shared_ptr<const Entry>& e) { return e->id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return int(listeners_.size()); }

    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        // The list as it stands, sharing its listeners rather than copying them: a listener that
        // keeps state (a click counter) keeps it from one Invoke to the next.
        const std::vector<std::shared_ptr<const Entry>> now = listeners_;
        for (const auto& e : now)
            if (e->fn) e->fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<std::shared_ptr<const Entry>> listeners_;
    int nextId_ = 1;
};

}  // namespace pl
