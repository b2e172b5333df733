// Resumable routines: C++20 coroutines started on a behaviour.
//
//   Routine Blink() { while (true) { Toggle(); co_await Wait(0.5f); } }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first co_await. The world resumes it at the point of the
// frame its wait names (see World.h for the frame order). Deactivating or destroying the
// owner's object stops its routines; disabling the behaviour does not. A routine may
// co_await another Routine: the inner one runs to its end first. An exception that escapes a
// routine is logged as an exception and ends that routine only.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include "engine/core/Coroutine.h"
#include "engine/core/Function.h"

namespace pl {

// What a suspended routine waits for.
enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, NextStep, Seconds, RealSeconds, Until };

struct RoutineState {
    WaitKind wait = WaitKind::None;
    float until = 0;               // Seconds / RealSeconds: resume when the clock reaches this
    int64_t suspendedFrame = 0;    // a frame wait always lasts into a later frame
    uint64_t suspendedStep = 0;    // a step wait always lasts into a later step
    Function<bool()> predicate;
    co::coroutine_handle<> leaf;   // innermost frame to resume
    bool done = false;
};

// Routine frames and their shared states come from free lists kept per size (a multiple of 64
// bytes up to 2 KB; larger ones from the heap): the game starts routines every physics step, and
// a steady frame reuses the memory of the ones that just finished instead of allocating.
// Main thread only, like the routines themselves.
namespace routine_memory {
void* Take(size_t bytes);
void Give(void* p, size_t bytes) noexcept;

template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { Give(p, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};
}  // namespace routine_memory

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::allocate_shared<RoutineState>(routine_memory::Allocator<RoutineState>{});
        co::coroutine_handle<> continuation;  // the awaiting routine, when nested

        static void* operator new(size_t bytes) { return routine_memory::Take(bytes); }
        static void operator delete(void* p, size_t bytes) noexcept { routine_memory::Give(p, bytes); }

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation) return p.continuation;
                p.state->done = true;
                return co::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return bool(h_); }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a routine from another one runs it in the same chain of waits.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// The waits. Each remembers what to wait for in the chain's state when awaited.
struct WaitAwaiterBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct Wait : WaitAwaiterBase {
    float seconds;
    explicit Wait(float s) : seconds(s) {}
    void await_suspend(co::coroutine_handle<Routine::promise_type> h) const;
};
struct WaitRealtime : WaitAwaiterBase {
    float seconds;
    explicit WaitRealtime(float s) : seconds(s) {}
    void await_suspend(co::coroutine_handle<Routine::promise_type> h) const;
};
struct NextFrame : WaitAwaiterBase {
    void await_suspend(co::coroutine_handle<Routine::promise_type> h) const;
};
struct EndOfFrame : WaitAwaiterBase {
    void await_suspend(co::coroutine_handle<Routine::promise_type> h) const;
};
struct NextStep : WaitAwaiterBase {
    void await_suspend(co::coroutine_handle<Routine::promise_type> h) const;
};
// Checked once per frame with the frame waits, before late per-frame hooks.
struct WaitUntil : WaitAwaiterBase {
    Function<bool()> predicate;
    explicit WaitUntil(Function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(co::coroutine_handle<Routine::promise_type> h) const;
};

// Identifies a started routine, for StopRoutine. Empty when the routine did not start.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace pl
