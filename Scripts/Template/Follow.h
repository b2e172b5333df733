// Follow: keeps its object on another object's position (rotation untouched); once that object
// is gone it stays where it is. The floating name labels of the follow modes use it.
#pragma once

#include "Scripts/Main/MB.h"

namespace pl {

class Follow : public MB {
public:
    Ref<Transform> followTf;  // the transform to follow

    void Update() override {
        if (Transform* target = followTf.Get()) tf()->SetPosition(target->position());
    }
};

}  // namespace pl
