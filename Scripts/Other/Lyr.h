// Lyr: conversions between layer numbers (0 … 31), one-layer masks and the engine's layer names.
#pragma once

#include <string>
#include <string_view>

namespace pl::Lyr {

// 1 shifted left by (layer mod 32), as a shift of a 32-bit integer counts: LayerLm(35) is 8.
int LayerLm(int layer);
// The layer of a one-layer mask; for several bits the lowest one, for 0 the value -1.
int LmLayer(int layerMask);
// The engine's name of the layer (of the mask's layer); empty for an unnamed one.
const std::string& LayerName(int layer);
const std::string& LmName(int layerMask);
// The layer of a name (-1 when no layer has it) and its mask (0 when no layer has it).
int NameLayer(std::string_view name);
int NameLm(std::string_view name);

}  // namespace pl::Lyr
