#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The signatures of named signals and slots; all return nothing. Text
// arguments are passed as const std::string&. e_void_bytes is a name only:
// nothing carries it.
enum SignalType : int32_t {
    e_void_void = 0,
    e_void_int = 1,
    e_void_int_int = 2,
    e_void_int_int_int = 3,
    e_void_int_float = 4,
    e_void_string = 5,
    e_void_string_string = 6,
    e_void_string_int = 7,
    e_void_string_int_int = 8,
    e_void_double = 9,
    e_void_double_double = 10,
    e_void_double_int = 11,
    e_void_string_double = 12,
    e_void_bytes = 13,
};

inline constexpr int kConnectableSignalTypeCount = 13;

// "e_void_void" ... "e_void_bytes"; "unknown" for any other value.
const char* SignalTypeName(int type);

// The C++ signatures, indexed by their SignalType value.
using SignalSignatures =
    std::tuple<void(), void(int), void(int, int), void(int, int, int), void(int, float), void(const std::string&),
               void(const std::string&, const std::string&), void(const std::string&, int),
               void(const std::string&, int, int), void(double), void(double, double), void(double, int),
               void(const std::string&, double)>;

// Applies X to each signature, in SignalType order (explicit instantiations).
#define ORVEX_FOR_EACH_SIGNAL_SIGNATURE(X)                                                                     \
    X(void()) X(void(int)) X(void(int, int)) X(void(int, int, int)) X(void(int, float))                       \
        X(void(const std::string&)) X(void(const std::string&, const std::string&))                          \
            X(void(const std::string&, int)) X(void(const std::string&, int, int)) X(void(double))            \
                X(void(double, double)) X(void(double, int)) X(void(const std::string&, double))

template <std::size_t Type>
using SignatureOf = std::tuple_element_t<Type, SignalSignatures>;

namespace SignalTypeDetail {
template <typename Sig, std::size_t... I>
constexpr int IndexOf(std::index_sequence<I...>)
{
    int index = -1;
    ((std::is_same_v<Sig, SignatureOf<I>> ? (index = static_cast<int>(I)) : 0), ...);
    return index;
}
} // namespace SignalTypeDetail

// The SignalType of a signature; -1 for a signature that is not connectable.
template <typename Sig>
inline constexpr int kSignalTypeOf =
    SignalTypeDetail::IndexOf<Sig>(std::make_index_sequence<kConnectableSignalTypeCount>{});

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
