// Picks the coroutine header: g++ has <coroutine>; emscripten's libc++ 13 only the experimental one.
#pragma once

#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
namespace pl::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace pl::co
#else
#include <experimental/coroutine>
namespace pl::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace pl::co
#endif
