// TutorialHandController: the pointing hand of the first levels, on the canvas controller's
// handImageGo. Its behaviour comes with the tutorial issue.
#pragma once

#include "Scripts/Main/MB.h"

namespace pl {

class TutorialHandController : public MB {
public:
    static constexpr const char* kClassName = "TutorialHandController";
};

}  // namespace pl
