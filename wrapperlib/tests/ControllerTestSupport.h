/*
 * Makes the process-wide log searchable for a test: while a recorder lives, it receives the log's
 * lines and standard output is captured. Its end detaches it and destroys the logger, so a later
 * recorder starts with a new one.
 */
#pragma once

#include "log/CLog.h"

#include <gtest/gtest.h>

#include <iostream>
#include <mutex>
#include <string>
#include <vector>

// Collects every line the logger writes, for the controller tests.
class ControllerLogRecorder : public CLog::Output {
public:
    ControllerLogRecorder()
    {
        testing::internal::CaptureStdout();
        CLog* log = CSingleton<CLog>::GetInstance();
        log->SetConsoleOutput(true);
        for (const char* category : {"init", "exit", "description", "internal", "gui", "parameters"})
            log->SetCategoryLevel(category, CLog::kDebug);
        log->SetOutput(this);
    }
    ~ControllerLogRecorder() override
    {
        // The logger holds a plain pointer to this object, so it must let go before the object
        // dies. Exists keeps GetInstance from being called when the logger is already gone.
        if (CSingleton<CLog>::Exists())
            CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
        CSingleton<CLog>::DestroyInstance();
        // The console copy of the log is dropped unless the test failed: the
        // failure messages were captured with it.
        const std::string console = testing::internal::GetCapturedStdout();
        if (testing::Test::HasFailure())
            std::cout << console;
    }

    void Write(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(line);
    }

    std::vector<std::string> Lines() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }

    bool Contains(const std::string& text) const
    {
        // Lines() hands out a copy made under the lock, so the search itself does not block
        // writers.
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};
