#pragma once

#include <cstdlib>

namespace OrvexTest {

// A whole number a test run takes from the environment (a soak's length, its count of instances),
// bounded to [least, most]; unset or empty gives the fallback.
inline long EnvironmentSetting(const char* name, long fallback, long least, long most)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    const long value = std::strtol(text, nullptr, 10);
    return value < least ? least : value > most ? most : value;
}

} // namespace OrvexTest
