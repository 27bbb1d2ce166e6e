#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh folder, named after the running test, made the process's working
// folder for the scope (performance reports are written below it); removed
// afterwards.
class ScopedWorkingFolder {
public:
    ScopedWorkingFolder() : mPrevious(std::filesystem::current_path())
    {
        mFolder = std::filesystem::path(::testing::TempDir()) /
                  ("workdir-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        std::filesystem::current_path(mFolder);
    }
    ~ScopedWorkingFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(mPrevious, ignored);
        std::filesystem::remove_all(mFolder, ignored);
    }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

    const std::filesystem::path& Path() const { return mFolder; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(mFolder / name); }
    // The whole file, empty when it cannot be read.
    std::string Read(const std::string& name) const
    {
        std::ifstream in(mFolder / name, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

private:
    std::filesystem::path mPrevious;
    std::filesystem::path mFolder;
};
