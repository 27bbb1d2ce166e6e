/*
 * Maps a signal type number to its enumerator name for log messages.
 */
#include "SignalType.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

const char* SignalTypeName(int type)
{
    // The order must follow the SignalType values, since the type is the index: 5 gives
    // "e_void_string".
    static constexpr const char* kNames[] = {
        "e_void_void",          "e_void_int",           "e_void_int_int",    "e_void_int_int_int", "e_void_int_float",
        "e_void_string",        "e_void_string_string", "e_void_string_int", "e_void_string_int_int",
        "e_void_double",        "e_void_double_double", "e_void_double_int", "e_void_string_double",
        "e_void_bytes",
    };
    // Negative values are refused before the array is indexed.
    if (type < 0 || type >= static_cast<int>(std::size(kNames)))
        return "unknown";
    return kNames[type];
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
