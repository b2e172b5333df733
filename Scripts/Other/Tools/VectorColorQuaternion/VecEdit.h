// The helpers V2, V2I, V3, V3I and V4 share: component edits (a copy of a vector with some
// components replaced) and component-wise products and quotients. Written once here for every
// vector type; each helper namespace brings in the names that fit its vector.
#pragma once

#include "engine/core/Math.h"

#include <type_traits>

namespace pl::VecEdit {

template <class Vec, int N>
concept HasComponent = (Vec::length() > N);

namespace detail {
// Copy of v with component Idx[k] set to vals[k], in the order given.
template <int... Idx, class Vec, class... S>
Vec With(Vec v, S... vals) {
    ((v[Idx] = static_cast<typename Vec::value_type>(vals)), ...);
    return v;
}
}  // namespace detail

template <class Vec> requires HasComponent<Vec, 0>
Vec X(Vec v, typename Vec::value_type x) { return detail::With<0>(v, x); }
template <class Vec> requires HasComponent<Vec, 1>
Vec Y(Vec v, typename Vec::value_type y) { return detail::With<1>(v, y); }
template <class Vec> requires HasComponent<Vec, 2>
Vec Z(Vec v, typename Vec::value_type z) { return detail::With<2>(v, z); }
template <class Vec> requires HasComponent<Vec, 3>
Vec W(Vec v, typename Vec::value_type w) { return detail::With<3>(v, w); }

template <class Vec> requires HasComponent<Vec, 2>
Vec Xy(Vec v, typename Vec::value_type x, typename Vec::value_type y) { return detail::With<0, 1>(v, x, y); }
template <class Vec> requires HasComponent<Vec, 2>
Vec Xz(Vec v, typename Vec::value_type x, typename Vec::value_type z) { return detail::With<0, 2>(v, x, z); }
template <class Vec> requires HasComponent<Vec, 2>
Vec Yz(Vec v, typename Vec::value_type y, typename Vec::value_type z) { return detail::With<1, 2>(v, y, z); }
template <class Vec> requires HasComponent<Vec, 3>
Vec Xw(Vec v, typename Vec::value_type x, typename Vec::value_type w) { return detail::With<0, 3>(v, x, w); }
template <class Vec> requires HasComponent<Vec, 3>
Vec Yw(Vec v, typename Vec::value_type y, typename Vec::value_type w) { return detail::With<1, 3>(v, y, w); }
template <class Vec> requires HasComponent<Vec, 3>
Vec Zw(Vec v, typename Vec::value_type z, typename Vec::value_type w) { return detail::With<2, 3>(v, z, w); }

template <class Vec> requires HasComponent<Vec, 3>
Vec Xyz(Vec v, typename Vec::value_type x, typename Vec::value_type y, typename Vec::value_type z) {
    return detail::With<0, 1, 2>(v, x, y, z);
}
template <class Vec> requires HasComponent<Vec, 3>
Vec Xyw(Vec v, typename Vec::value_type x, typename Vec::value_type y, typename Vec::value_type w) {
    return detail::With<0, 1, 3>(v, x, y, w);
}
template <class Vec> requires HasComponent<Vec, 3>
Vec Xzw(Vec v, typename Vec::value_type x, typename Vec::value_type z, typename Vec::value_type w) {
    return detail::With<0, 2, 3>(v, x, z, w);
}
template <class Vec> requires HasComponent<Vec, 3>
Vec Yzw(Vec v, typename Vec::value_type y, typename Vec::value_type z, typename Vec::value_type w) {
    return detail::With<1, 2, 3>(v, y, z, w);
}

// Component-wise product.
template <class Vec>
Vec Mul(const Vec& a, const Vec& b) { return a * b; }

// Component-wise quotient. Integer components truncate toward zero; a zero divisor gives 0 in
// that component, and INT_MIN / -1 wraps to INT_MIN rather than overflowing.
template <class Vec>
Vec Div(Vec a, const Vec& b) {
    using T = typename Vec::value_type;
    if constexpr (std::is_integral_v<T>) {
        for (int i = 0; i < Vec::length(); ++i) {
            if (b[i] == 0) a[i] = 0;
            else if (b[i] == -1) a[i] = static_cast<T>(T(0) - static_cast<std::make_unsigned_t<T>>(a[i]));
            else a[i] = a[i] / b[i];
        }
        return a;
    } else {
        return a / b;
    }
}

}  // namespace pl::VecEdit
