#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace pl {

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
    s.predicate = nullptr;
    return s;
}
}  // namespace

void Wait::await_suspend(co::coroutine_handle<Routine::promise_type> h) const {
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
