#pragma once
// The engine's sorts. libc++'s std::sort and std::stable_sort are large templates made again
// for every comparison (several KB of code each in the web build); these are small:
//  - Sort: in place, not stable (quicksort on a median of three, heapsort past a depth limit,
//    insertion sort for short runs). Every caller's comparison is a total order (ties broken by
//    an index or a creation order), so the order it gives is the only one.
//  - StableSort: the elements' order by one merge sort over their indices, compiled once;
//    each element type adds only a thunk for its comparison and the moves into place.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace pl {

namespace sort_detail {

template <class T, class Less>
void SiftDown(T* a, std::ptrdiff_t i, std::ptrdiff_t n, Less& less) {
    for (;;) {
        std::ptrdiff_t c = 2 * i + 1;
        if (c >= n) return;
        if (c + 1 < n && less(a[c], a[c + 1])) ++c;
        if (!less(a[i], a[c])) return;
        std::swap(a[i], a[c]);
        i = c;
    }
}

template <class T, class Less>
void Range(T* a, std::ptrdiff_t n, Less& less, int depth) {
    using std::swap;
    while (n > 16) {
        if (depth-- == 0) {
            for (std::ptrdiff_t i = n / 2; i-- > 0;) SiftDown(a, i, n, less);
            for (std::ptrdiff_t e = n - 1; e > 0; --e) {
                swap(a[0], a[e]);
                SiftDown(a, 0, e, less);
            }
            return;
        }
        // The median of the first, middle and last goes to the middle; the first and last then
        // bound both scans.
        T* m = a + n / 2;
        T* z = a + n - 1;
        if (less(*m, *a)) swap(*m, *a);
        if (less(*z, *m)) {
            swap(*z, *m);
            if (less(*m, *a)) swap(*m, *a);
        }
        const T pivot = *m;
        std::ptrdiff_t i = 0, j = n - 1;
        for (;;) {
            while (less(a[i], pivot)) ++i;
            while (less(pivot, a[j])) --j;
            if (i >= j) break;
            swap(a[i], a[j]);
            ++i;
            --j;
        }
        // a[0..j] <= pivot <= a[j+1..n): the smaller side first, the larger one in this loop.
        const std::ptrdiff_t left = j + 1;
        if (left < n - left) {
            Range(a, left, less, depth);
            a += left;
            n -= left;
        } else {
            Range(a + left, n - left, less, depth);
            n = left;
        }
    }
    for (std::ptrdiff_t i = 1; i < n; ++i) {
        for (std::ptrdiff_t k = i; k > 0 && less(a[k], a[k - 1]); --k) swap(a[k], a[k - 1]);
    }
}

using IndexLess = bool (*)(const void* context, std::uint32_t a, std::uint32_t b);

}  // namespace sort_detail

// Sorts [first, last) (pointers or a contiguous container's iterators) by less.
template <class It, class Less>
void Sort(It first, It last, Less less) {
    const std::ptrdiff_t n = last - first;
    if (n < 2) return;
    int depth = 0;
    for (std::ptrdiff_t k = n; k > 1; k >>= 1) depth += 2;
    sort_detail::Range(&*first, n, less, depth);
}
template <class It>
void Sort(It first, It last) {
    Sort(first, last, [](const auto& a, const auto& b) { return a < b; });
}

// order[0..n) becomes 0..n-1 sorted stably by less(context, a, b): elements that compare
// equal keep their order.
void StableOrder(std::vector<std::uint32_t>& order, std::size_t n, sort_detail::IndexLess less,
                 const void* context);

// Sorts v stably by less, as std::stable_sort does.
template <class T, class A, class Less>
void StableSort(std::vector<T, A>& v, Less less) {
    if (v.size() < 2) return;
    struct Context {
        const std::vector<T, A>& v;
        Less& less;
    } context{v, less};
    std::vector<std::uint32_t> order;
    StableOrder(order, v.size(), [](const void* c, std::uint32_t a, std::uint32_t b) {
        const Context& x = *static_cast<const Context*>(c);
        return bool(x.less(x.v[a], x.v[b]));
    }, &context);
    std::vector<T, A> sorted;
    sorted.reserve(v.size());
    for (std::uint32_t i : order) sorted.push_back(std::move(v[i]));
    v.swap(sorted);
}

}  // namespace pl
