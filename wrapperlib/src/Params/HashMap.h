#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Ondrel::WrapperLib {

// Text keys hash as views, so lookups by string_view or literal build no string.
struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

template <typename Key>
struct HashMapTraits {
    using Hash = std::hash<Key>;
    using Equal = std::equal_to<Key>;
};
template <>
struct HashMapTraits<std::string> {
    using Hash = TextKeyHash;
    using Equal = std::equal_to<>;
};

// The hash map of the parameter model: every id- and text-keyed table goes
// through this one alias, so the implementation can be swapped in one place.
template <typename Key, typename Value>
using HashMap =
    std::unordered_map<Key, Value, typename HashMapTraits<Key>::Hash, typename HashMapTraits<Key>::Equal>;

} // namespace Ondrel::WrapperLib
