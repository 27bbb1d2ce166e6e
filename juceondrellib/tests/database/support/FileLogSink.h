#pragma once

// The logger's lines of a test's helper program, written to a file as they come.
#include "log/CLog.h"

#include <fstream>
#include <mutex>
#include <string>

class FileLogSink : public CLog::Output {
public:
    explicit FileLogSink(const std::string& path) : mFile(path) {}
    void Write(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFile << line;
        mFile.flush();
    }

private:
    std::mutex mMutex;
    std::ofstream mFile;
};
