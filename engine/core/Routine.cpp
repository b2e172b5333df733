/*
 * Recycles routine memory through per-size free lists and records what a suspended routine waits
 * for. A nested routine adopts its awaiter's RoutineState, so one state describes the whole chain,
 * and each wait stores its innermost frame there as the leaf to resume.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace pl {

namespace routine_memory {
namespace {
constexpr size_t kGrain = 64, kClasses = 32;  // free lists for 64, 128, ... 2048 bytes

struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_free[kClasses] = {};

// Rounds up to a list index: 1 to 64 bytes give 0, 65 gives 1, 2048 gives 31; 2049 gives 32, which
// goes to the heap.
size_t ClassOf(size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }
}  // namespace

void* Take(size_t bytes) {
    const size_t c = ClassOf(bytes);
    if (bytes == 0 || c >= kClasses) return ::operator new(bytes);
    if (FreeBlock* b = g_free[c]) {
        g_free[c] = b->next;
        return b;
    }
    // Allocates the full class size, so the block can later serve any request of its class.
    return ::operator new((c + 1) * kGrain);
}

// `bytes` must match the size given to Take, since it alone picks the list.
void Give(void* p, size_t bytes) noexcept {
    if (!p) return;
    const size_t c = ClassOf(bytes);
    if (bytes == 0 || c >= kClasses) {
        ::operator delete(p);
        return;
    }
    FreeBlock* b = static_cast<FreeBlock*>(p);
    b->next = g_free[c];
    g_free[c] = b;
}
}  // namespace routine_memory

// Swallowing the exception lets the frame reach its final suspend, so an awaiting routine resumes
// as if the inner one had returned.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("Exception in routine: ") + e.what());
    } catch (...) {
        Log::Exception("Exception in routine: unknown");
    }
}

co::coroutine_handle<> Routine::await_suspend(co::coroutine_handle<promise_type> parent) {
    promise_type& child = h_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    return h_;  // run the inner routine now, up to its first wait
}

namespace {
RoutineState& Suspend(co::coroutine_handle<Routine::promise_type> h, WaitKind kind) {
    RoutineState& s = *h.promise().state;
    s.leaf = h;
    s.wait = kind;
    s.suspendedFrame = Time::frameCount();
    s.suspendedStep = Time::stepCount();
    // Drops an earlier WaitUntil's predicate; WaitUntil stores its own after this returns.
    s.predicate = nullptr;
    return s;
}
}  // namespace

void Wait::await_suspend(co::coroutine_handle<Routine::promise_type> h) const {
    // The deadline is absolute: at time 12, Wait(0.5f) stores 12.5.
    Suspend(h, WaitKind::Seconds).until = Time::time() + seconds;
}
void WaitRealtime::await_suspend(co::coroutine_handle<Routine::promise_type> h) const {
    Suspend(h, WaitKind::RealSeconds).until = Time::unscaledTime() + seconds;
}
void NextFrame::await_suspend(co::coroutine_handle<Routine::promise_type> h) const { Suspend(h, WaitKind::NextFrame); }
void EndOfFrame::await_suspend(co::coroutine_handle<Routine::promise_type> h) const { Suspend(h, WaitKind::EndOfFrame); }
void NextStep::await_suspend(co::coroutine_handle<Routine::promise_type> h) const { Suspend(h, WaitKind::NextStep); }
void WaitUntil::await_suspend(co::coroutine_handle<Routine::promise_type> h) const {
    Suspend(h, WaitKind::Until).predicate = predicate;
}

}  // namespace pl
