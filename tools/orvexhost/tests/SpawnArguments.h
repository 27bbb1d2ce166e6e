#pragma once

// What posix_spawn takes, made from strings: a child's arguments and its environment.
#include <string>
#include <vector>

extern char** environ;

// The texts' pointers, ended by a null one; the texts must outlive the result.
inline std::vector<char*> NullTerminated(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// This process's environment with the given "NAME=value" entries in place of its own of those names.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& entries)
{
    std::vector<std::string> variables = entries;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& own : entries)
            replaced = replaced || own.rfind(name, 0) == 0;
        if (!replaced)
            variables.push_back(text);
    }
    return variables;
}
