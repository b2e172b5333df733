#pragma once
// pl::Function<R(A...)>: the engine's stored callable, in place of std::function. std::function
// makes a call, a copy, a destroy and two type queries for every lambda it stores (a vtable of
// its own each); this one makes only the call, and a destroy for what it keeps on the heap:
//  - a callable that is trivially copyable and fits in four pointers is kept in place, and a
//    copy of the Function copies it, as std::function does;
//  - any other callable is kept in a box on the heap that the Function's copies share (the
//    box goes with the last of them), so a copy costs no allocation and no per-type code.
// Calling an empty Function throws std::bad_function_call, as std::function does.
#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace pl {

namespace function_detail {
[[noreturn]] void ThrowBadCall();
template <class F>
constexpr bool kIsStdFunction = false;
template <class S>
constexpr bool kIsStdFunction<std::function<S>> = true;
}  // namespace function_detail

template <class Signature>
class Function;

template <class R, class... A>
class Function<R(A...)> {
public:
    Function() noexcept = default;
    Function(std::nullptr_t) noexcept {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Function> && std::is_invocable_r_v<R, D&, A...>>>
    Function(F&& f) {
        // A function named directly (a reference to it) is never null; a pointer may be.
        if constexpr ((std::is_pointer_v<D> && !std::is_function_v<std::remove_reference_t<F>>) ||
                      std::is_member_pointer_v<D>) {
            if (f == nullptr) return;  // a null function pointer makes an empty Function
        }
        if constexpr (function_detail::kIsStdFunction<D>) {
            if (!f) return;  // and so does an empty std::function
        }
        if constexpr (kLocal<D>) {
            ::new (static_cast<void*>(local_)) D(std::forward<F>(f));
        } else {
            Boxed<D>* b = new Boxed<D>(std::forward<F>(f));
            b->target = &b->f;
            b->destroy = [](Box* x) { delete static_cast<Boxed<D>*>(x); };
            box_ = b;
        }
        call_ = [](void* t, A&&... a) -> R { return static_cast<R>(std::invoke(*static_cast<D*>(t), std::forward<A>(a)...)); };
    }
    Function(const Function& o) noexcept { CopyFrom(o); }
    Function(Function&& o) noexcept { StealFrom(o); }
    Function& operator=(const Function& o) noexcept {
        if (this != &o) {
            Release();
            CopyFrom(o);
        }
        return *this;
    }
    Function& operator=(Function&& o) noexcept {
        if (this != &o) {
            Release();
            StealFrom(o);
        }
        return *this;
    }
    Function& operator=(std::nullptr_t) noexcept {
        Release();
        return *this;
    }
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Function>>>
    Function& operator=(F&& f) {
        return *this = Function(std::forward<F>(f));
    }
    ~Function() { Release(); }

    explicit operator bool() const noexcept { return call_ != nullptr; }
    friend bool operator==(const Function& f, std::nullptr_t) noexcept { return !f; }

    R operator()(A... a) const {
        if (!call_) function_detail::ThrowBadCall();
        return call_(box_ ? box_->target : static_cast<void*>(local_), std::forward<A>(a)...);
    }

private:
    struct Box {
        std::atomic<int> refs{1};
        void (*destroy)(Box*) = nullptr;
        void* target = nullptr;
    };
    template <class F>
    struct Boxed : Box {
        template <class G>
        explicit Boxed(G&& g) : f(std::forward<G>(g)) {}
        F f;
    };
    static constexpr std::size_t kLocalSize = 4 * sizeof(void*);
    template <class F>
    static constexpr bool kLocal = std::is_trivially_copyable_v<F> && sizeof(F) <= kLocalSize &&
                                   alignof(F) <= alignof(std::max_align_t);

    void CopyFrom(const Function& o) noexcept {
        std::memcpy(local_, o.local_, kLocalSize);
        call_ = o.call_;
        box_ = o.box_;
        if (box_) box_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void StealFrom(Function& o) noexcept {
        std::memcpy(local_, o.local_, kLocalSize);
        call_ = o.call_;
        box_ = o.box_;
        o.call_ = nullptr;
        o.box_ = nullptr;
    }
    void Release() noexcept {
        if (box_ && box_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) box_->destroy(box_);
        call_ = nullptr;
        box_ = nullptr;
    }

    alignas(std::max_align_t) mutable unsigned char local_[kLocalSize] = {};
    R (*call_)(void*, A&&...) = nullptr;
    Box* box_ = nullptr;
};

}  // namespace pl
