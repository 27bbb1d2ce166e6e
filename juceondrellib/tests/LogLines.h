#pragma once

#include "log/CLog.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// Records the log lines written while it lives, split into category, level
// and message, with the given categories switched on (console swallowed).
class LogLines : public CLog::Output {
public:
    struct Line {
        std::string category;
        std::string level;
        std::string message;
    };

    explicit LogLines(const std::vector<std::string>& categories = {"internal", "description", "gui"})
    {
        CSingleton<CLog>::DestroyInstance();
        CLog& log = *CSingleton<CLog>::GetInstance();
        mConsole = std::cout.rdbuf(mSwallowed.rdbuf());
        log.SetConsoleOutput(true);
        for (const std::string& category : categories)
            log.SetCategoryLevel(category, CLog::kDebug);
        log.SetOutput(this);
    }
    ~LogLines() override
    {
        CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
        CSingleton<CLog>::DestroyInstance();
        std::cout.rdbuf(mConsole);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // "| ms | Tid | category | level | message\n"
    void Write(const std::string& text) override
    {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (int field = 0; field < 4; ++field) {
            const std::size_t bar = text.find(" | ", start);
            fields.push_back(text.substr(start, bar - start));
            start = bar + 3;
        }
        std::string message = text.substr(start);
        if (!message.empty() && message.back() == '\n')
            message.pop_back();
        mLines.push_back(Line{Trim(fields[2]), Trim(fields[3]), message});
    }

    const std::vector<Line>& Lines() const { return mLines; }
    void Clear() { mLines.clear(); }

    std::string Dump() const
    {
        std::string all;
        for (const Line& line : mLines)
            all += line.category + "/" + line.level + ": " + line.message + "\n";
        return all;
    }

private:
    static std::string Trim(const std::string& text)
    {
        const std::size_t end = text.find_last_not_of(' ');
        return end == std::string::npos ? std::string() : text.substr(0, end + 1);
    }

    std::vector<Line> mLines;
    std::ostringstream mSwallowed;
    std::streambuf* mConsole = nullptr;
};

// A line of that category and level whose message is `text`, after a location
// prefix naming `function` when one is given ("File.cpp:12 [Function] ").
// Out of line (LogLines.cpp): <regex> stays out of the many tests that include this.
::testing::AssertionResult LineIs(const LogLines::Line& line, const std::string& category, const std::string& level,
                                  const std::string& function, const std::string& text);
