// V3I: constants and component edits for integer 3-vectors (x right, y up, z forward).
#pragma once

#include "Scripts/Other/Tools/VectorColorQuaternion/VecEdit.h"
#include "engine/core/Math.h"

namespace pl::V3I {

inline constexpr Vector3Int l{-1, 0, 0}, r{1, 0, 0}, d{0, -1, 0}, u{0, 1, 0}, b{0, 0, -1}, f{0, 0, 1};
inline constexpr Vector3Int O{0, 0, 0}, I{1, 1, 1};
// Sign combinations, one letter per component: n = -1, z = 0, p = +1.
inline constexpr Vector3Int nnn{-1, -1, -1}, nnz{-1, -1, 0}, nnp{-1, -1, 1};
inline constexpr Vector3Int nzn{-1, 0, -1}, nzz{-1, 0, 0}, nzp{-1, 0, 1};
inline constexpr Vector3Int npn{-1, 1, -1}, npz{-1, 1, 0}, npp{-1, 1, 1};
inline constexpr Vector3Int znn{0, -1, -1}, znz{0, -1, 0}, znp{0, -1, 1};
inline constexpr Vector3Int zzn{0, 0, -1}, zzz{0, 0, 0}, zzp{0, 0, 1};
inline constexpr Vector3Int zpn{0, 1, -1}, zpz{0, 1, 0}, zpp{0, 1, 1};
inline constexpr Vector3Int pnn{1, -1, -1}, pnz{1, -1, 0}, pnp{1, -1, 1};
inline constexpr Vector3Int pzn{1, 0, -1}, pzz{1, 0, 0}, pzp{1, 0, 1};
inline constexpr Vector3Int ppn{1, 1, -1}, ppz{1, 1, 0}, ppp{1, 1, 1};

using VecEdit::X;
using VecEdit::Y;
using VecEdit::Z;
using VecEdit::Xy;
using VecEdit::Xz;
using VecEdit::Yz;
using VecEdit::Mul;
using VecEdit::Div;  // truncates toward zero; a zero divisor gives 0

}  // namespace pl::V3I
