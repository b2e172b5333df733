// LeaderBoard: lays leaderboard rows out on a panel or on the HUD. Its object's direct children
// are the rows; each row carries an image (its background, through which it is shown and
// hidden) and text labels found by index paths from the row.
#pragma once

#include <string>
#include <vector>

#include "Scripts/Main/MB.h"
#include "Scripts/UI/LeaderBoardData.h"

namespace pl {

class Image;
class Text;

// The UI of one row.
class LeaderBoardUIData {
public:
    Ref<Image> bgImg;
    Ref<Text> nameTxt, scoreTxt, score2Txt;  // each may be unset

    LeaderBoardUIData(Ref<Image> bg, Ref<Text> name, Ref<Text> score, Ref<Text> score2)
        : bgImg(bg), nameTxt(name), scoreTxt(score), score2Txt(score2) {}

    // For logs: "bgImg:Row (Image), nameTxt:..., ..." over the references that are set.
    std::string ToString() const;
};

class LeaderBoard : public MB {
public:
    static constexpr const char* kClassName = "LeaderBoard";

    bool isHud = false;  // HUD layout (the player pinned in the last row) instead of panel layout
    // Index paths from a row to its labels: decimal child indices separated by any non-digits
    // ("0" is the row's first child, "1/0" the first child of its second child).
    std::string nameChild;
    std::string nameFormat = "(name)";
    std::string scoreChild;
    std::string scoreFormat = "(score)";
    std::string score2Child;
    std::string score2Format = "(score2)";
    std::vector<LeaderBoardUIData> places;  // one per row, built when created

    // Builds the rows. A path that leads to no child is a set-up error: it is logged and the
    // widget has no rows.
    void Awake() override;

    // Fills the rows from a sorted copy of `datas` (the caller's list is left as it is).
    void Data(const LeaderBoardDatas& datas);
    // Shows row idx with data at `place`, or hides it.
    void LeaderBoardUIDataActive(int idx, bool active, int place, const LeaderBoardData* data);

    // The child at an index path below `from`, or nullptr when the path is empty or leads nowhere.
    static Transform* AtPath(Transform* from, const std::string& path);
};

}  // namespace pl
