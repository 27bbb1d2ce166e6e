#pragma once

#include <filesystem>
#include <iostream>
#include <system_error>

namespace OrvexTest {

// Removes a test's scratch folder at the end of its scope. A destructor never throws: a folder that
// cannot go whole (something in it vanished or changed meanwhile) is named on the error stream and
// left, and the test's own checks decide the outcome.
inline void RemoveTree(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error)
        std::cerr << "scratch folder " << folder << " not removed whole: " << error.message() << "\n";
}

} // namespace OrvexTest
