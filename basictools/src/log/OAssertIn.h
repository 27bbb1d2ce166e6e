#pragma once

#include "CLog.h"

// OASSERT with a category of its own and extra parts after the location line: a failed check is logged
// in that category at level error and throws std::logic_error when the category is at "except".
#define OASSERT_IN(category, condition, ...)                                                      \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            CSingleton<CLog>::GetInstance()->LogArgs((category), CLog::kError, "assert fail  => ", \
                                                     #condition, "\n", "at file : ",              \
                                                     ::Ondrel::LogDetail::BaseName(__FILE__), ":", \
                                                     __LINE__, "\n", __VA_ARGS__);                \
            CSingleton<CLog>::GetInstance()->ThrowIfExcept((category), #condition);               \
        }                                                                                         \
    } while (0)
