#pragma once

// What every fuzz target shares: a quiet log and a scratch folder.
#include "log/CLog.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace OrvexFuzz {

// Fuzz runs log every refused input: the console stays quiet so that speed
// goes to the reading.
inline void QuietLog()
{
    CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
}

// A new folder in memory where the system offers it (the readers read real
// files), else in /tmp.
inline std::string ScratchFolder(const std::string& prefix)
{
    for (const char* base : {"/dev/shm", "/tmp"}) {
        std::string pattern = std::string(base) + "/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            return pattern;
    }
    std::abort();
}

} // namespace OrvexFuzz

// libFuzzer's initialisation, after static start-up.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvexFuzz::QuietLog();
    return 0;
}
