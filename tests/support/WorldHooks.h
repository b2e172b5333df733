// The world's UI hooks (pointer routing, the GUI pass around OnGUI) as a test found them, put
// back when the test's fixture goes: a test that installs the UI system leaves no hook behind.
#pragma once

#include <functional>

#include "engine/core/World.h"

namespace pl::test {

struct SavedUiHooks {
    Function<void()> before = World::Get().beforeUpdate, begin = World::Get().guiBegin, end = World::Get().guiEnd;
    SavedUiHooks() = default;
    SavedUiHooks(const SavedUiHooks&) = delete;
    SavedUiHooks& operator=(const SavedUiHooks&) = delete;
    ~SavedUiHooks() {
        World& w = World::Get();
        w.beforeUpdate = before;
        w.guiBegin = begin;
        w.guiEnd = end;
    }
};

}  // namespace pl::test
