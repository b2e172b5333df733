// VarTime<T>: a value with the game time at which it was set.
#pragma once

#include <string>

#include "engine/core/Time.h"

namespace pl {

template <class T>
struct VarTime {
    T value{};
    float time = 0;  // seconds of game time

    VarTime() = default;
    VarTime(T v, float t) { Set(std::move(v), t); }

    void Set(T v) { Set(std::move(v), Time::time()); }
    void Set(T v, float t) {
        value = std::move(v);
        time = t;
    }

    // Sets the VarTime<T> field called `name` of `obj` to `value` after `time` seconds, unless
    // it is set again meanwhile (GameController::VarTimeSet). Defined in GameController.h;
    // include that header to call it.
    template <class TOwner>
    static void Set(TOwner* obj, const std::string& name, T value, float time);
};

}  // namespace pl
