// The render scale that holds the frame rate: fed the time between shown frames, it steps the
// 3D scene's resolution down while frames run long and back up once they have kept time for a
// while. The steps are coarse and the windows long so that one slow frame (a garbage pass, a
// level loading) changes nothing and a scale that just fits does not flicker.
#pragma once

#include <array>
#include <vector>

namespace pl {

class AdaptiveScale {
public:
    static constexpr std::array<float, 5> kSteps{1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
    static constexpr int kWindow = 30;       // frames judged together (half a second at 60)
    static constexpr int kGoodWindows = 6;   // windows on time before a step up (3 s at 60)
    static constexpr double kLong = 1.2;     // a window whose median is over budget × this is long
    static constexpr double kOnTime = 1.08;  // ... and under budget × this on time

    // One frame: the milliseconds since the last one shown, and what a frame may take (1000 /
    // the frame rate asked for). Returns the scale for the next frame.
    float Frame(double intervalMs, double budgetMs);
    // Forgets the frames seen (after the page was hidden, say); keeps the scale.
    void Restart();
    float scale() const { return kSteps[step_]; }

private:
    std::vector<double> window_;
    int step_ = 0;
    int good_ = 0;
};

}  // namespace pl
