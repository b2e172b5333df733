// V2: constants and component edits for float 2-vectors (x right, y up).
#pragma once

#include "Scripts/Other/Tools/VectorColorQuaternion/VecEdit.h"
#include "engine/core/Math.h"

#include <limits>

namespace pl::V2 {

inline constexpr Vector2 l{-1, 0}, r{1, 0}, d{0, -1}, u{0, 1};
inline constexpr Vector2 O{0, 0}, I{1, 1};
inline constexpr Vector2 negInf{-std::numeric_limits<float>::infinity()}, posInf{std::numeric_limits<float>::infinity()};
// Sign combinations, one letter per component: n = -1, z = 0, p = +1.
inline constexpr Vector2 nn{-1, -1}, nz{-1, 0}, np{-1, 1};
inline constexpr Vector2 zn{0, -1}, zz{0, 0}, zp{0, 1};
inline constexpr Vector2 pn{1, -1}, pz{1, 0}, pp{1, 1};

using VecEdit::X;
using VecEdit::Y;
using VecEdit::Mul;
using VecEdit::Div;

}  // namespace pl::V2
