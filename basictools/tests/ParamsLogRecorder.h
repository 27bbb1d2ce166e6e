#pragma once

#include "log/CLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

// Turns the logger on for the given categories (console output swallowed) and
// keeps every written line; the logger is reset when the recorder goes. Only
// std::cout (where the logger writes) is swallowed: test failures still show.
// Lines may come from several threads.
class ParamsLogRecorder : public CLog::Output {
public:
    explicit ParamsLogRecorder(const std::vector<std::string>& categories, int level = CLog::kDebug)
    {
        CSingleton<CLog>::DestroyInstance();
        CLog& log = *CSingleton<CLog>::GetInstance();
        mConsoleBuffer = std::cout.rdbuf(mSwallowed.rdbuf());
        log.SetConsoleOutput(true);
        for (const std::string& category : categories)
            log.SetCategoryLevel(category, level);
        log.SetOutput(this);
    }
    ~ParamsLogRecorder() override
    {
        CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
        CSingleton<CLog>::DestroyInstance();
        std::cout.rdbuf(mConsoleBuffer);
    }
    ParamsLogRecorder(const ParamsLogRecorder&) = delete;
    ParamsLogRecorder& operator=(const ParamsLogRecorder&) = delete;

    void Write(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(line);
    }

    // Not guarded: read it only once no other thread logs.
    const std::vector<std::string>& Lines() const { return mLines; }
    size_t CountContaining(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return static_cast<size_t>(std::count_if(mLines.begin(), mLines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    size_t Count(const std::string& text) const { return CountContaining(text); }
    size_t Size() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines.size();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.clear();
    }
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
    std::ostringstream mSwallowed;
    std::streambuf* mConsoleBuffer = nullptr;
};
