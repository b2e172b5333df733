/*
 * Keeps one table of 32 layer names for the process and turns names into layer numbers and masks.
 * Define and Add look a name up before writing it, so no name lands on two layers. A mask reflects
 * the names at the time of the call.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace pl {

namespace {

using NameTable = std::array<std::string, Layers::Count>;

NameTable DefaultNames() {
    NameTable n;
    n[Layers::Default] = "Default";
    n[Layers::TransparentFX] = "TransparentFX";
    n[Layers::IgnoreRaycast] = "Ignore Raycast";
    n[Layers::Water] = "Water";
    n[Layers::UI] = "UI";
    return n;
}

NameTable& Names() {
    static NameTable names = DefaultNames();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    const auto& n = Names();
    for (int i = 0; i < Count; ++i)
        if (n[size_t(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < Count ? Names()[size_t(layer)] : none;
}

bool Layers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= Count) {
        Log::Error("Layers::Define: layer " + std::to_string(layer) + " is outside 0..31");
        return false;
    }
    auto& n = Names();
    if (IsBuiltIn(layer)) {
        if (n[size_t(layer)] == name) return true;
        Log::Error("Layers::Define: layer " + std::to_string(layer) + " is built in and keeps its name '" +
                   n[size_t(layer)] + "'");
        return false;
    }
    // An empty name gives -1 here and so passes on to clear the layer; the layer's own name passes
    // as well.
    const int other = NameToLayer(name);
    if (other >= 0 && other != layer) {
        Log::Error("Layers::Define: the name '" + std::string(name) + "' is already layer " + std::to_string(other));
        return false;
    }
    n[size_t(layer)] = std::string(name);
    return true;
}

int Layers::Add(std::string_view name) {
    if (name.empty()) return -1;
    if (int l = NameToLayer(name); l >= 0) return l;
    auto& n = Names();
    // Unnamed layers below 8 (3, 6 and 7) are not handed out here; only Define can name them.
    for (int i = 8; i < Count; ++i)
        if (n[size_t(i)].empty()) {
            n[size_t(i)] = std::string(name);
            return i;
        }
    Log::Error("Layers::Add: no free layer left for '" + std::string(name) + "'");
    return -1;
}

void Layers::ResetToDefaults() { Names() = DefaultNames(); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // An unknown name gives -1, which Of turns into 0. "Default" and "Water" give 1 | 16 = 17.
    for (std::string_view n : names) mask |= Of(Layers::NameToLayer(n));
    return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (const std::string& n : names) mask |= Of(Layers::NameToLayer(n));
    return mask;
}

}  // namespace pl
