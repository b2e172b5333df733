// V4: constants and component edits for float 4-vectors.
#pragma once

#include "Scripts/Other/Tools/VectorColorQuaternion/VecEdit.h"
#include "engine/core/Math.h"

#include <limits>

namespace pl::V4 {

// These hold the same values as zzzz and pppp below.
inline constexpr Vector4 O{0, 0, 0, 0}, I{1, 1, 1, 1};
// A single argument fills all four components with the same infinity.
inline constexpr Vector4 negInf{-std::numeric_limits<float>::infinity()}, posInf{std::numeric_limits<float>::infinity()};
// Sign combinations, one letter per component: n = -1, z = 0, p = +1.
inline constexpr Vector4 nnnn{-1, -1, -1, -1}, nnnz{-1, -1, -1, 0}, nnnp{-1, -1, -1, 1};
// The names count in base three in the order n, z, p: the fourth letter changes within a row, the
// third from row to row, the second every three rows and the first every nine.
inline constexpr Vector4 nnzn{-1, -1, 0, -1}, nnzz{-1, -1, 0, 0}, nnzp{-1, -1, 0, 1};
inline constexpr Vector4 nnpn{-1, -1, 1, -1}, nnpz{-1, -1, 1, 0}, nnpp{-1, -1, 1, 1};
inline constexpr Vector4 nznn{-1, 0, -1, -1}, nznz{-1, 0, -1, 0}, nznp{-1, 0, -1, 1};
inline constexpr Vector4 nzzn{-1, 0, 0, -1}, nzzz{-1, 0, 0, 0}, nzzp{-1, 0, 0, 1};
inline constexpr Vector4 nzpn{-1, 0, 1, -1}, nzpz{-1, 0, 1, 0}, nzpp{-1, 0, 1, 1};
// The second letter reaches p here, for the last three rows that start with n.
inline constexpr Vector4 npnn{-1, 1, -1, -1}, npnz{-1, 1, -1, 0}, npnp{-1, 1, -1, 1};
inline constexpr Vector4 npzn{-1, 1, 0, -1}, npzz{-1, 1, 0, 0}, npzp{-1, 1, 0, 1};
inline constexpr Vector4 nppn{-1, 1, 1, -1}, nppz{-1, 1, 1, 0}, nppp{-1, 1, 1, 1};
// The first letter moves on to z, so x is 0 in the next nine rows. The letters give the components
// in x, y, z, w order: znnp is (0, -1, -1, 1).
inline constexpr Vector4 znnn{0, -1, -1, -1}, znnz{0, -1, -1, 0}, znnp{0, -1, -1, 1};
inline constexpr Vector4 znzn{0, -1, 0, -1}, znzz{0, -1, 0, 0}, znzp{0, -1, 0, 1};
inline constexpr Vector4 znpn{0, -1, 1, -1}, znpz{0, -1, 1, 0}, znpp{0, -1, 1, 1};
inline constexpr Vector4 zznn{0, 0, -1, -1}, zznz{0, 0, -1, 0}, zznp{0, 0, -1, 1};
// The middle of the table: zzzn and zzzp are the unit vectors along w, on either side of zero.
inline constexpr Vector4 zzzn{0, 0, 0, -1}, zzzz{0, 0, 0, 0}, zzzp{0, 0, 0, 1};
inline constexpr Vector4 zzpn{0, 0, 1, -1}, zzpz{0, 0, 1, 0}, zzpp{0, 0, 1, 1};
inline constexpr Vector4 zpnn{0, 1, -1, -1}, zpnz{0, 1, -1, 0}, zpnp{0, 1, -1, 1};
inline constexpr Vector4 zpzn{0, 1, 0, -1}, zpzz{0, 1, 0, 0}, zpzp{0, 1, 0, 1};
inline constexpr Vector4 zppn{0, 1, 1, -1}, zppz{0, 1, 1, 0}, zppp{0, 1, 1, 1};
// The rows with x = 1 mirror those that start with n: swapping n and p in a name negates the
// vector, so pnnn is -nppp.
inline constexpr Vector4 pnnn{1, -1, -1, -1}, pnnz{1, -1, -1, 0}, pnnp{1, -1, -1, 1};
inline constexpr Vector4 pnzn{1, -1, 0, -1}, pnzz{1, -1, 0, 0}, pnzp{1, -1, 0, 1};
inline constexpr Vector4 pnpn{1, -1, 1, -1}, pnpz{1, -1, 1, 0}, pnpp{1, -1, 1, 1};
inline constexpr Vector4 pznn{1, 0, -1, -1}, pznz{1, 0, -1, 0}, pznp{1, 0, -1, 1};
// pzzz is the unit vector along x, the opposite of nzzz.
inline constexpr Vector4 pzzn{1, 0, 0, -1}, pzzz{1, 0, 0, 0}, pzzp{1, 0, 0, 1};
inline constexpr Vector4 pzpn{1, 0, 1, -1}, pzpz{1, 0, 1, 0}, pzpp{1, 0, 1, 1};
inline constexpr Vector4 ppnn{1, 1, -1, -1}, ppnz{1, 1, -1, 0}, ppnp{1, 1, -1, 1};
inline constexpr Vector4 ppzn{1, 1, 0, -1}, ppzz{1, 1, 0, 0}, ppzp{1, 1, 0, 1};
// The last row completes the 3 * 3 * 3 * 3 = 81 combinations.
inline constexpr Vector4 pppn{1, 1, 1, -1}, pppz{1, 1, 1, 0}, pppp{1, 1, 1, 1};

using VecEdit::X;
using VecEdit::Y;
using VecEdit::Z;
using VecEdit::W;
using VecEdit::Xy;
using VecEdit::Xz;
using VecEdit::Xw;
using VecEdit::Yz;
using VecEdit::Yw;
using VecEdit::Zw;
using VecEdit::Xyz;
using VecEdit::Xyw;
using VecEdit::Xzw;
using VecEdit::Yzw;
using VecEdit::Mul;
using VecEdit::Div;

}  // namespace pl::V4
