/*
 * Captures what preset code logs and points its file lookups at throwaway folders, so that a test
 * can check both. The log recorder and the folder sandbox do not depend on each other, but each
 * changes process-wide state in its constructor and puts it back in its destructor: the log
 * singleton and stdout for one, the resources folder and XDG_DATA_HOME for the other. They are
 * therefore meant as scoped objects that outlive the code under test, and two recorders cannot be
 * alive together, because gtest allows one stdout capture at a time.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "log/CLog.h"
#include "files/Resources.h"

// Records the log lines of the preset categories while it lives.
class PresetLogRecorder : public CLog::Output {
public:
    PresetLogRecorder()
    {
        // The capture starts before console output is switched on, so the console lines land in
        // the captured text and not in the test report.
        testing::internal::CaptureStdout();
        CLog* log = CSingleton<CLog>::GetInstance();
        log->SetConsoleOutput(true);
        for (const char* category : {"preset", "common", "description"})
            log->SetCategoryLevel(category, CLog::kDebug);
        log->SetOutput(this);
    }
    ~PresetLogRecorder() override
    {
        // The log was given a bare pointer to this object, so it is detached before the singleton
        // and the recorder go away.
        CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
        CSingleton<CLog>::DestroyInstance();
        // The console copy is shown only when the test failed: the failure
        // messages were captured with it.
        const std::string console = testing::internal::GetCapturedStdout();
        if (testing::Test::HasFailure())
            std::cout << console;
    }
    void Write(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(line);
    }
    size_t Count(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Counts lines, not occurrences: a line that holds the text twice adds one, and an empty
        // text matches each line.
        return static_cast<size_t>(std::count_if(mLines.begin(), mLines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    bool Has(const std::string& text) const { return Count(text) > 0; }
    std::string All() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::string all;
        for (const std::string& line : mLines)
            all += line;
        return all;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

// A private data folder (<root>/data with its "Resources") and per-user data
// home (<root>/home), both removed at the end.
class PresetFolderSandbox {
public:
    PresetFolderSandbox()
    {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer of our
        // own, which afterwards holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-presets-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            mRoot = pattern;
        std::filesystem::create_directories(Data() + "/Resources");
        std::filesystem::create_directories(Home());
        // The value is copied before setenv can invalidate the pointer, and the optional keeps
        // "unset" apart from "set to an empty string".
        if (const char* previous = std::getenv("XDG_DATA_HOME"))
            mPreviousHome = previous;
        setenv("XDG_DATA_HOME", Home().c_str(), 1);
        Ondrel::Resources* resources = CSingleton<Ondrel::Resources>::GetInstance();
        mPreviousResources = resources->GetResourcesFolder();
        resources->SetResourcesFolder(Data() + "/Resources");
    }
    ~PresetFolderSandbox()
    {
        CSingleton<Ondrel::Resources>::GetInstance()->SetResourcesFolder(mPreviousResources);
        if (mPreviousHome)
            setenv("XDG_DATA_HOME", mPreviousHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        // A test may have taken away write permission on the data folder, which would stop its
        // contents from being removed. The error_code overloads keep the destructor from throwing.
        std::error_code ignored;
        std::filesystem::permissions(Data(), std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(mRoot, ignored);
    }
    // A copy would restore the environment and delete the folder a second time.
    PresetFolderSandbox(const PresetFolderSandbox&) = delete;
    PresetFolderSandbox& operator=(const PresetFolderSandbox&) = delete;

    std::string Root() const { return mRoot; }
    std::string Data() const { return mRoot + "/data"; }
    std::string Home() const { return mRoot + "/home"; }

    static std::string Read(const std::string& path)
    {
        // A file that cannot be opened reads as an empty string, just like an empty file.
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream is closed at the end of the statement, so a Read right after it
        // sees the bytes.
        std::ofstream(path, std::ios::binary) << bytes;
    }

private:
    std::string mRoot;
    std::optional<std::string> mPreviousHome;
    std::string mPreviousResources;
};
