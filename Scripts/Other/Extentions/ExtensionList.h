// ExtensionList and ExtensionArray: one set of helpers for lists and arrays.
//
// C#'s extension methods become free function templates that take the sequence first:
// ExtensionList::RepIdx(list, -1). Both C# lists and arrays are held in std::vector here, and
// std::array, C arrays and std::span are served by the same templates, so ExtensionArray is
// only a second name for ExtensionList. Where the two differ (Add), a growable std::vector is
// changed in place and returned, any other sequence gives a new std::vector.
#pragma once

#include <any>
#include <functional>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "Scripts/Other/Extentions/ExtensionString.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/Other/M.h"
#include "engine/core/Log.h"

namespace pl::ExtensionList {

template <class R>
concept Sequence = std::ranges::contiguous_range<R> && std::ranges::sized_range<R>;

template <Sequence R>
using Elem = std::remove_cvref_t<std::ranges::range_reference_t<R>>;

template <Sequence R>
bool IsEmpty(const R& a) { return std::ranges::size(a) == 0; }

// A shallow copy: the elements are copied, what they point to is shared.
template <class R>
R Cln(const R& a) { return a; }

// The element at idx wrapped into the sequence (M::RepIdx): -1 is the last. An empty sequence
// throws std::out_of_range.
template <Sequence R>
decltype(auto) RepIdx(R& a, int idx) {
    const int n = static_cast<int>(std::ranges::size(a));
    if (n == 0) throw std::out_of_range("RepIdx of an empty sequence");
    return std::ranges::data(a)[M::RepIdx(idx, n)];
}

// The element idx places before the last; outside the sequence throws std::out_of_range.
template <Sequence R>
decltype(auto) Last(R& a, int idx = 0) {
    const auto n = static_cast<long long>(std::ranges::size(a));
    const long long i = n - 1 - idx;
    if (i < 0 || i >= n) throw std::out_of_range("Last(" + std::to_string(idx) + ") of " + std::to_string(n));
    return std::ranges::data(a)[i];
}

// The elements' texts joined by the separator, written to the log.
template <Sequence R>
void Print(const R& a, std::string_view separator = ", ") {
    Log::Info(ExtensionTypeCast::Str(std::vector<Elem<R>>(std::ranges::begin(a), std::ranges::end(a)), separator));
}

// A new vector of func applied to each element.
template <Sequence R, class F>
auto TypeCast(const R& a, F&& func) {
    std::vector<std::decay_t<std::invoke_result_t<F&, const Elem<R>&>>> out;
    out.reserve(std::ranges::size(a));
    for (const auto& e : a) out.push_back(std::invoke(func, e));
    return out;
}

namespace detail {
// One element as V: class pointers by dynamic_cast, std::any by any_cast, the rest by
// static_cast. An element that is not a V throws (std::bad_cast, std::bad_any_cast).
template <class V, class E>
V CastTo(const E& e) {
    if constexpr (std::is_same_v<E, std::any>) {
        return std::any_cast<V>(e);
    } else if constexpr (std::is_pointer_v<V> && std::is_pointer_v<E> &&
                         std::is_polymorphic_v<std::remove_pointer_t<E>>) {
        if (!e) return nullptr;
        V v = dynamic_cast<V>(e);
        if (!v) throw std::bad_cast();
        return v;
    } else {
        return static_cast<V>(e);
    }
}

// The characters of a text element that is there (std::string, std::string_view, a non-null
// const char*, an engaged std::optional<std::string>).
template <class T>
std::string_view View(const T& t) {
    if constexpr (requires { t.has_value(); *t; })
        return std::string_view(*t);
    else
        return std::string_view(t);
}
}  // namespace detail

// A new vector of each element cast to V.
template <class V, Sequence R>
std::vector<V> TypeCast(const R& a) {
    return TypeCast(a, [](const Elem<R>& e) { return detail::CastTo<V>(e); });
}

// The elements of `add` appended to the list, which is changed and returned.
template <class T, Sequence S>
std::vector<T>& Add(std::vector<T>& list, const S& add) {
    list.insert(list.end(), std::ranges::begin(add), std::ranges::end(add));
    return list;
}
// Any other sequence: a new vector of a's elements followed by add's.
template <Sequence R, Sequence S>
std::vector<Elem<R>> Add(const R& a, const S& add) {
    std::vector<Elem<R>> out(std::ranges::begin(a), std::ranges::end(a));
    out.insert(out.end(), std::ranges::begin(add), std::ranges::end(add));
    return out;
}

// func applied to each text that is neither missing nor empty.
template <Sequence R, class F>
auto Parse(const R& texts, F&& func) {
    std::vector<std::decay_t<std::invoke_result_t<F&, const Elem<R>&>>> out;
    for (const auto& t : texts)
        if (!ExtensionString::IsNullOrEmpty(t)) out.push_back(std::invoke(func, t));
    return out;
}

// The texts without the missing and empty ones.
template <Sequence R>
std::vector<std::string> RmvNull(const R& texts) {
    return Parse(texts, [](const auto& t) { return std::string(detail::View(t)); });
}

// The non-empty texts with all white space removed.
template <Sequence R>
std::vector<std::string> RmvSpc(const R& texts) {
    return Parse(texts, [](const auto& t) { return ExtensionString::RmvWhiteSpace(detail::View(t)); });
}

// RmvSpc, joined by the separator.
template <Sequence R>
std::string RmvSpcStr(const R& texts, std::string_view separator = ", ") {
    return ExtensionTypeCast::Str(RmvSpc(texts), separator);
}

}  // namespace pl::ExtensionList

namespace pl {
namespace ExtensionArray = ExtensionList;
}
