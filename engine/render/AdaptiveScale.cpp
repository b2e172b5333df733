/*
 * Collects frame times into windows and judges each by its median, dropping a scale step after one
 * long window but regaining it only after several good ones in a row.
 */
#include "engine/render/AdaptiveScale.h"

#include <algorithm>

namespace pl {

float AdaptiveScale::Frame(double intervalMs, double budgetMs) {
    window_.push_back(intervalMs);
    if (int(window_.size()) < kWindow) return scale();
    std::nth_element(window_.begin(), window_.begin() + kWindow / 2, window_.end());
    const double median = window_[kWindow / 2];
    window_.clear();
    // With a 16 ms budget, a median over 19.2 ms is long and one under 17.28 ms is on time.
    if (median > budgetMs * kLong) {
        good_ = 0;
        step_ = std::min(step_ + 1, int(kSteps.size()) - 1);
    } else if (median < budgetMs * kOnTime) {
        if (++good_ >= kGoodWindows && step_ > 0) {
            --step_;
            good_ = 0;
        }
    } else {
        good_ = 0;
    }
    return scale();
}

void AdaptiveScale::Restart() {
    window_.clear();
    good_ = 0;
}

}  // namespace pl
