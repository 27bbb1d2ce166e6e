/*
 * Gives a test a changed environment variable for the length of a scope.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets (or unsets) an environment variable and restores it at the end of scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : mName(name)
    {
        // Copied before Apply, since setenv may invalidate the pointer from getenv. A variable
        // that was not set leaves mPrevious empty, so the destructor unsets it again.
        if (const char* previous = std::getenv(name))
            mPrevious = previous;
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(mPrevious); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Apply(const std::optional<std::string>& value)
    {
        if (value)
            setenv(mName.c_str(), value->c_str(), 1);
        else
            unsetenv(mName.c_str());
    }

    std::string mName;
    std::optional<std::string> mPrevious;
};
