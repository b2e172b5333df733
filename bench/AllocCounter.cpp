// Counts every heap allocation of the benchmark binary (the global operator new in all its
// forms), so a benchmark can report how many allocations one frame makes: the per-frame path
// should allocate nothing in steady play.
#include <cstdlib>
#include <new>

#include "bench/BenchSupport.h"

namespace {

unsigned long long g_allocations = 0;

void* Allocate(std::size_t n) {
    ++g_allocations;
    if (n == 0) n = 1;
    for (;;) {
        if (void* p = std::malloc(n)) return p;
        std::new_handler h = std::get_new_handler();
        if (!h) throw std::bad_alloc();
        h();
    }
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
    ++g_allocations;
    const std::size_t align = std::size_t(a);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t size = ((n == 0 ? 1 : n) + align - 1) / align * align;
    for (;;) {
        if (void* p = std::aligned_alloc(align, size)) return p;
        std::new_handler h = std::get_new_handler();
        if (!h) throw std::bad_alloc();
        h();
    }
}

}  // namespace

namespace pl::bench {
unsigned long long Allocations() { return g_allocations; }
}  // namespace pl::bench

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
