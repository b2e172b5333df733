// EnvSpawner: a controller of the template game modes with no members of its own, reached
// through A::ES().
#pragma once

#include "Scripts/Main/Singleton.h"

namespace pl {

class EnvSpawner : public Singleton<EnvSpawner> {
public:
    static constexpr const char* kClassName = "EnvSpawner";
};

}  // namespace pl
