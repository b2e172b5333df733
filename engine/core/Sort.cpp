#include "engine/core/Sort.h"

namespace pl {

namespace {

// Sorts order[lo, hi) stably, with scratch as large as order.
void MergeSort(std::uint32_t* order, std::uint32_t* scratch, std::size_t lo, std::size_t hi,
               sort_detail::IndexLess less, const void* context) {
    if (hi - lo <= 8) {
        for (std::size_t i = lo + 1; i < hi; ++i) {
            const std::uint32_t x = order[i];
            std::size_t k = i;
            for (; k > lo && less(context, x, order[k - 1]); --k) order[k] = order[k - 1];
            order[k] = x;
        }
        return;
    }
    const std::size_t mid = lo + (hi - lo) / 2;
    MergeSort(order, scratch, lo, mid, less, context);
    MergeSort(order, scratch, mid, hi, less, context);
    if (!less(context, order[mid], order[mid - 1])) return;  // already in order
    std::size_t i = lo, j = mid, o = lo;
    // The left run wins ties: that is what keeps equal elements in their order.
    while (i < mid && j < hi) scratch[o++] = less(context, order[j], order[i]) ? order[j++] : order[i++];
    while (i < mid) scratch[o++] = order[i++];
    while (j < hi) scratch[o++] = order[j++];
    for (std::size_t k = lo; k < hi; ++k) order[k] = scratch[k];
}

}  // namespace

void StableOrder(std::vector<std::uint32_t>& order, std::size_t n, sort_detail::IndexLess less,
                 const void* context) {
    order.resize(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = std::uint32_t(i);
    std::vector<std::uint32_t> scratch(n);
    MergeSort(order.data(), scratch.data(), 0, n, less, context);
}

}  // namespace pl
