// ABTestManager: holds the A/B-test variant for the whole process. The first one created keeps
// its object across scene loads; any later one removes its own object. The game does not use
// a variant yet: SpeedVar is neither set nor read, and Init does nothing.
#pragma once

#include <string>

#include "engine/core/SceneObject.h"

namespace pl {

class ABTestManager : public Behaviour {
public:
    static inline Ref<ABTestManager> Instance;

    const std::string& SpeedVar() const { return speedVar_; }
    void SetSpeedVar(std::string v) { speedVar_ = std::move(v); }

    void Awake() override;
    void Init() {}

private:
    std::string speedVar_;
};

}  // namespace pl
