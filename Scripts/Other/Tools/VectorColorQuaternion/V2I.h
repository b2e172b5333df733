// V2I: constants and component edits for integer 2-vectors.
#pragma once

#include "Scripts/Other/Tools/VectorColorQuaternion/VecEdit.h"
#include "engine/core/Math.h"

namespace pl::V2I {

inline constexpr Vector2Int l{-1, 0}, r{1, 0}, d{0, -1}, u{0, 1};
inline constexpr Vector2Int O{0, 0}, I{1, 1};
// Sign combinations, one letter per component: n = -1, z = 0, p = +1.
inline constexpr Vector2Int nn{-1, -1}, nz{-1, 0}, np{-1, 1};
inline constexpr Vector2Int zn{0, -1}, zz{0, 0}, zp{0, 1};
inline constexpr Vector2Int pn{1, -1}, pz{1, 0}, pp{1, 1};

using VecEdit::X;
using VecEdit::Y;
using VecEdit::Mul;
using VecEdit::Div;  // truncates toward zero; a zero divisor gives 0

}  // namespace pl::V2I
