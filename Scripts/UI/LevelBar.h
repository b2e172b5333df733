// The HUD's level indicator, in one of two presentations: a progress bar (fills, pointers, the
// current and next level numbers) or a row of stage markers between a current-level and a
// next-level marker.
#pragma once

#include <array>
#include <string>

#include "Scripts/Main/Enum/StageState.h"
#include "Scripts/Main/MB.h"
#include "engine/core/World.h"

namespace pl {

class Image;
class Text;

// One marker of the stage row. Its animator (controller "Stage") plays "Stage" + the state's
// name when the state changes; the optional image takes the state's colour at the same moment
// (the template gives it the None colour).
class Stage : public MB {
public:
    static constexpr const char* kClassName = "Stage";

    Ref<Text> levelTxt;  // may be unset
    StageState state = StageState::None;
    Ref<Image> img;                          // look: tinted by state
    std::array<Color, 3> stateCols{Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1)};  // None, Selected, Done

    // A new state plays its animation once; asking for the current state does nothing.
    void SetState(StageState s);
};

class LevelBar : public MB {
public:
    static constexpr const char* kClassName = "LevelBar";

    Ref<Image> bgImg;      // the bar's background; its width scales the pointers
    Ref<Image> bstImg;     // fill of the best progress
    Ref<Image> scrImg;     // fill of the current progress
    Ref<Image> scrPtrImg;  // pointer at the current progress
    Ref<Image> bstPtrImg;  // pointer at the best progress
    Ref<Image> nxtLvlImg;  // next-level icon: takes scrImg's colour once the bar is full
    Ref<Text> curLvlTxt;
    Ref<Text> nxtLvlTxt;
    Ref<Text> lvlTxt;      // caption from format
    Ref<Text> dataTxt;     // free progress text
    std::string format = "LEVEL (data)";
    bool isStage = false;  // stage markers instead of the bar
    Template stgLvlPf;     // the current- and next-level markers (a Stage on the root)
    Template stgPf;        // one stage marker (a Stage on the root)
    bool isCurNxtLvl = true;
    float dSpc = 95;       // extra gap between the level markers and the outer stage markers
    float spc = 80;        // distance between neighbouring stage markers

    // Progress values are fractions 0..1; stage is the number of stage markers. References that
    // are unset or whose object is switched off are skipped.
    void Data(int level, float progressScore, float progressBest, const std::string& progressText, int stage);

private:
    void BarData(int level, float progressScore, float progressBest, const std::string& progressText);
    void StageData(int level, float progressScore, int stage);
    Stage* Marker(const Template& t, const Vector3& localPos);
};

// The level bar's dot moves from the current level towards the next as the cars of the level
// park: it stands at the share of the level's cars parked (the queue's included), easing to
// each new share.
class LevelProgress : public MB {
public:
    static constexpr const char* kClassName = "LevelProgress";

    float from = -80, to = 80;  // the dot's x on the bar at no car and at every car parked
    float rate = 6;             // how fast it eases (1/s)

    // The share of the level's cars that are parked, 0 to 1.
    static float Share();
    void Update() override;
    float shown() const { return shown_; }

private:
    float shown_ = 0;
};

}  // namespace pl
