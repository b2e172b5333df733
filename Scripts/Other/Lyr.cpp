#include "Scripts/Other/Lyr.h"

#include <bit>
#include <cstdint>

#include "engine/physics/Layers.h"

namespace pl::Lyr {

int LayerLm(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }

int LmLayer(int layerMask) {
    const auto bits = static_cast<uint32_t>(layerMask);
    return bits == 0 ? -1 : std::countr_zero(bits);
}

const std::string& LayerName(int layer) { return Layers::LayerToName(layer); }
const std::string& LmName(int layerMask) { return LayerName(LmLayer(layerMask)); }

int NameLayer(std::string_view name) { return Layers::NameToLayer(name); }

// An unknown name has no layer, so its mask is empty; shifting by -1 would name layer 31.
int NameLm(std::string_view name) {
    const int layer = NameLayer(name);
    return layer < 0 ? 0 : LayerLm(layer);
}

}  // namespace pl::Lyr
