// Test and EditorSpawner: the template's two placeholders. Test has a button action for scenes
// to wire; neither does anything.
#pragma once

#include "Scripts/Main/MB.h"

namespace pl {

class Test : public MB {
public:
    void Start() override {}
    void Button() {}
};

class EditorSpawner : public Behaviour {};

}  // namespace pl
