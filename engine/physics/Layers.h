// Physics layers: 32 numbered layers, some of them named, and masks of them.
//
// A scene object's layer (SceneObject::layer) decides which ray casts see it (by mask) and which
// other colliders it may meet in a trigger pair (the collision matrix, Physics.h). The engine's
// built-in names sit on 0, 1, 2, 4 and 5; layers from 8 on are left to the game, which names
// them at run time with Define or Add.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

class Layers {
public:
    static constexpr int Count = 32;

    // Built-in layers (their names cannot be changed).
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;  // left out of the default ray-cast mask
    static constexpr int Water = 4;
    static constexpr int UI = 5;

    // The layer of a name, or -1 if no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty for an unnamed layer or a number outside 0..31.
    static const std::string& LayerToName(int layer);
    // Names a layer (an empty name clears it). Fails, with an error in the log, for a number
    // outside 0..31, a built-in layer, or a name another layer already has.
    static bool Define(int layer, std::string_view name);
    // The layer of the name, naming the first free layer from 8 on if none has it yet;
    // -1 (logged) when every layer is taken.
    static int Add(std::string_view name);
    // Built-in names only: every other name is cleared (for tests).
    static void ResetToDefaults();

    static bool IsBuiltIn(int layer) {
        return layer == Default || layer == TransparentFX || layer == IgnoreRaycast || layer == Water || layer == UI;
    }
};

// A set of layers as a bit mask: bit n stands for layer n.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    static int NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }
    static const std::string& LayerToName(int layer) { return Layers::LayerToName(layer); }
    // The mask of one layer (0 for a number outside 0..31).
    static constexpr int Of(int layer) { return layer >= 0 && layer < Layers::Count ? int(1u << layer) : 0; }
    static constexpr bool Contains(int mask, int layer) {
        return layer >= 0 && layer < Layers::Count && (unsigned(mask) >> layer & 1u) != 0;
    }
};

}  // namespace pl
