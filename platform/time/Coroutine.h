#pragma once
// The C++20 coroutine library under one name, engine::coro. Standard libraries that predate
// <coroutine> (libc++ 13, which the browser build's Emscripten ships) have the same types
// in <experimental/coroutine>, and their compilers accept them for co_await.

// Handing control to another coroutine by returning its handle from await_suspend
// (symmetric transfer) compiles to a tail call, which WebAssembly has only with its
// tail-call extension; without it, routines resume each other through ordinary calls.
#if defined(__wasm__) && !defined(__wasm_tail_call__)
#define ENGINE_COROUTINE_TAIL_CALLS 0
#else
#define ENGINE_COROUTINE_TAIL_CALLS 1
#endif

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
