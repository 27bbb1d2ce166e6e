#pragma once

// A text as one word of a POSIX shell command line, whatever it holds (spaces, $, quotes, ;, brackets,
// letters beyond ASCII): in single quotes, each ' of it closed, escaped and opened again. Every path a
// test puts into a command for popen or system goes through it: a checkout or temporary folder may lie
// anywhere.

#include <string>

namespace OrvexTest {

inline std::string ShellWord(const std::string& text)
{
    std::string word = "'";
    for (const char character : text)
        word += character == '\'' ? std::string("'\\''") : std::string(1, character);
    return word + "'";
}

} // namespace OrvexTest
