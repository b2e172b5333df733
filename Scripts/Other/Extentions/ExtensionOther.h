// ExtensionOther: absence and default tests, as free functions taking the value first.
// Null is true for a null pointer, an empty or destroyed Ref, an empty smart pointer, an empty
// std::optional or std::function; IsDefault compares a value with its type's zero value exactly
// (a colour (0, 0, 0, 0), a vector (0, 0, 0)).
#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace pl::ExtensionOther {

template <class T>
bool Null(const T& a) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
        return a == nullptr;
    else
        return !static_cast<bool>(a);  // Ref, shared_ptr, optional, function …
}

template <class T>
bool NotNull(const T& a) { return !Null(a); }

template <class T>
bool IsDefault(const T& a) { return a == T{}; }

}  // namespace pl::ExtensionOther
