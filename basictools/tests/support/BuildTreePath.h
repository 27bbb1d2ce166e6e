#pragma once

// Files of the build and source trees that a test or benchmark program reads or loads at run time.
// The build passes each as its path from the build folder (orvex_test_paths in cmake/OrvexTesting.cmake),
// never as a full path: the program's objects then hold no path of the checkout, and a build in another
// checkout finds them in the compiler cache. The build folder is found at run time: the nearest folder
// above the running program (/proc/self/exe) that holds CMakeCache.txt. So the program finds its files
// whether ctest starts it or it is run by hand, from any working folder.

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

namespace OrvexTest {

// The build folder of the running program; empty (said once on stderr) for a program outside any build
// folder, such as a copy of it elsewhere.
inline const std::filesystem::path& BuildFolder()
{
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error) {
            for (std::filesystem::path at = program.parent_path(); !at.empty(); at = at.parent_path()) {
                if (std::filesystem::exists(at / "CMakeCache.txt", error))
                    return at;
                if (at == at.root_path())
                    break;
            }
        }
        std::fprintf(stderr,
                     "no build folder (CMakeCache.txt) above %s: build files are looked for from the "
                     "working folder\n",
                     program.c_str());
        return std::filesystem::path();
    }();
    return folder;
}

// The full path of a file of the build or source tree, given by its path from the build folder. The text
// lives as long as the program, through the destructors of static objects too (it may be passed where a
// string literal was).
inline const char* BuildTreePath(const char* fromBuildFolder)
{
    static std::mutex mutex;
    static auto* const paths = new std::map<std::string, std::string>;
    const std::lock_guard<std::mutex> lock(mutex);
    const auto [entry, added] = paths->try_emplace(fromBuildFolder);
    if (added)
        entry->second = (BuildFolder() / fromBuildFolder).lexically_normal().string();
    return entry->second.c_str();
}

} // namespace OrvexTest
