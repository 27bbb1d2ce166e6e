#pragma once

#include "CLog.h"

#include <algorithm>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

// Turns the logger on for "database" (and any further categories) at debug
// level, swallows the console copy and keeps every line. Lines may come from
// several threads.
class DatabaseLogRecorder : public CLog::Output {
public:
    explicit DatabaseLogRecorder(const std::vector<std::string>& categories = {"database"})
    {
        CSingleton<CLog>::DestroyInstance();
        CLog& log = *CSingleton<CLog>::GetInstance();
        mConsoleBuffer = std::cout.rdbuf(mSwallowed.rdbuf());
        log.SetConsoleOutput(true);
        for (const std::string& category : categories)
            log.SetCategoryLevel(category, CLog::kDebug);
        log.SetOutput(this);
    }
    ~DatabaseLogRecorder() override
    {
        CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
        CSingleton<CLog>::DestroyInstance();
        std::cout.rdbuf(mConsoleBuffer);
    }
    DatabaseLogRecorder(const DatabaseLogRecorder&) = delete;
    DatabaseLogRecorder& operator=(const DatabaseLogRecorder&) = delete;

    void Write(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(line);
    }

    size_t Count(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return static_cast<size_t>(std::count_if(mLines.begin(), mLines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    // The line's text after the logger's columns ("... | message\n" -> "message").
    std::vector<std::string> Messages() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<std::string> messages;
        for (const std::string& line : mLines) {
            size_t start = 0;
            for (int separator = 0; separator < 4 && start != std::string::npos; ++separator) {
                start = line.find(" | ", start);
                if (start != std::string::npos)
                    start += 3;
            }
            std::string message = start == std::string::npos ? line : line.substr(start);
            while (!message.empty() && message.back() == '\n')
                message.pop_back();
            messages.push_back(message);
        }
        return messages;
    }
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
