/*
 * Compares the engine's sorts with the standard library's on the same inputs. Inputs builds six
 * shapes at each of twelve sizes, and the first three tests run over all of them. Keyed records
 * where an element stood before the sort, which makes the order of ties visible. The last test
 * uses move-only elements instead, to cover sorting without copies.
 */
#include "engine/core/Sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace pl;

namespace {

// Inputs of the shapes a sort's worst cases come from: random, sorted, reversed, all equal,
// few distinct keys, an organ pipe, and sizes around the insertion sort's cut-off.
std::vector<std::vector<int>> Inputs() {
    std::vector<std::vector<int>> out;
    // The fixed seed gives the same numbers on every run, so a failing size and index can be
    // reproduced.
    std::mt19937 rng(7);
    for (int n : {0, 1, 2, 3, 15, 16, 17, 18, 33, 100, 1000, 5000}) {
        const size_t count = static_cast<size_t>(n);
        std::vector<int> random(count), few(count), sorted(count), pipe(count);
        for (int i = 0; i < n; ++i) {
            random[size_t(i)] = int(rng() % 100000);
            few[size_t(i)] = int(rng() % 4);
            sorted[size_t(i)] = i;
            // Rises to the middle and falls again: n = 5 gives 0, 1, 2, 2, 1.
            pipe[size_t(i)] = std::min(i, n - i);
        }
        std::vector<int> reversed(sorted.rbegin(), sorted.rend());
        out.insert(out.end(), {random, few, sorted, reversed, pipe, std::vector<int>(count, 5)});
    }
    return out;
}

struct Keyed {
    int key;
    int seq;  // where it stood before the sort
};

}  // namespace

TEST(EngineSort, SortGivesWhatStdSortGivesForATotalOrder) {
    for (const std::vector<int>& in : Inputs()) {
        // Keys with ties, broken by the position: the callers' comparisons all look like this.
        std::vector<Keyed> ours, std_;
        for (size_t i = 0; i < in.size(); ++i) ours.push_back({in[i], int(i)});
        std_ = ours;
        // Larger keys come first, and equal keys keep the lower seq first. No two elements compare
        // equal, so just one result is right and even unstable sorts must agree on it: keys 5, 9,
        // 5 give seq 1, 0, 2.
        auto less = [](const Keyed& a, const Keyed& b) { return a.key != b.key ? a.key > b.key : a.seq < b.seq; };
        Sort(ours.begin(), ours.end(), less);
        std::sort(std_.begin(), std_.end(), less);
        ASSERT_EQ(ours.size(), std_.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            ASSERT_EQ(ours[i].key, std_[i].key) << "n " << in.size() << " at " << i;
            ASSERT_EQ(ours[i].seq, std_[i].seq) << "n " << in.size() << " at " << i;
        }
        // Plain values with duplicates, through a pointer range and the default order.
        std::vector<int> plain = in;
        Sort(plain.data(), plain.data() + plain.size());
        EXPECT_TRUE(std::is_sorted(plain.begin(), plain.end()));
        // Sorted order alone would also hold if values were lost and others repeated.
        EXPECT_TRUE(std::is_permutation(plain.begin(), plain.end(), in.begin()));
    }
}

TEST(EngineSort, HeapsortPastTheDepthLimitSortsToo) {
    for (const std::vector<int>& in : Inputs()) {
        std::vector<int> v = in;
        auto less = [](int a, int b) { return a < b; };
        // The last argument is the depth limit; 0 means it is used up from the start, so the
        // fallback is reached without an input that degrades the partitioning. Empty input is left
        // out because data() may then be null.
        if (!v.empty()) sort_detail::Range(v.data(), std::ptrdiff_t(v.size()), less, 0);
        std::vector<int> want = in;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(v, want) << "n " << in.size();
    }
}

TEST(EngineSort, StableSortKeepsTiesInTheirOrderAsStdStableSortDoes) {
    for (const std::vector<int>& in : Inputs()) {
        std::vector<Keyed> ours, std_;
        // The remainder leaves at most seven keys, so larger inputs are full of ties. The
        // comparison ignores seq: values 3, 10, 1 become keys 3, 3, 1 and must come out as seq 2,
        // 0, 1.
        for (size_t i = 0; i < in.size(); ++i) ours.push_back({in[i] % 7, int(i)});
        std_ = ours;
        auto less = [](const Keyed& a, const Keyed& b) { return a.key < b.key; };
        StableSort(ours, less);
        std::stable_sort(std_.begin(), std_.end(), less);
        ASSERT_EQ(ours.size(), std_.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            ASSERT_EQ(ours[i].key, std_[i].key) << "n " << in.size() << " at " << i;
            ASSERT_EQ(ours[i].seq, std_[i].seq) << "n " << in.size() << " at " << i;
        }
    }
}

TEST(EngineSort, StableSortMovesElementsItCannotCopy) {
    std::vector<std::unique_ptr<std::string>> v;
    for (const char* s : {"pear", "fig", "apple", "kiwi", "date", "plum", "lime", "yuzu", "nut", "oak"})
        v.push_back(std::make_unique<std::string>(s));
    // A copy of a unique_ptr would not compile. The comparison dereferences both sides, so it must
    // never be handed an element that has been moved from.
    StableSort(v, [](const auto& a, const auto& b) { return a->size() < b->size(); });
    std::vector<std::string> got;
    for (const auto& p : v) got.push_back(*p);
    EXPECT_EQ(got, (std::vector<std::string>{"fig", "nut", "oak", "pear", "kiwi", "date", "plum", "lime", "yuzu", "apple"}));
}
