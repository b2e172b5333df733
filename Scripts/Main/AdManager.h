// AdManager: the advertising glue's controller, reached through A::AD(). It has no fields and
// no operations: the game shows no ads.
#pragma once

#include "Scripts/Main/Singleton.h"

namespace pl {

class AdManager : public Singleton<AdManager> {
public:
    static constexpr const char* kClassName = "AdManager";
};

}  // namespace pl
