#pragma once

// The fault the preloaded shim (FaultShim.cpp) applies to a host: armed by writing its plan file
// once the host is ready, taken away by removing it.
#include "BuildTreePath.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ConsoleTesting {

enum class FaultKind { kKill, kFull, kReadOnly, kIoError, kHold };

inline const char* FaultWord(FaultKind kind)
{
    switch (kind) {
    case FaultKind::kKill:
        return "kill";
    case FaultKind::kFull:
        return "full";
    case FaultKind::kReadOnly:
        return "erofs";
    case FaultKind::kIoError:
        return "eio";
    case FaultKind::kHold:
        return "hold";
    }
    return "";
}

// The environment that preloads the fault shim into a host. The loader splits LD_PRELOAD at blanks:
// the shim is named alone and found through LD_LIBRARY_PATH (split at colons only), so that a build
// folder with blanks in its path loads it too.
inline std::vector<std::string> FaultShimEnvironment()
{
    const std::filesystem::path shim = OrvexTest::BuildTreePath(ORVEX_FAULT_SHIM_PATH);
    return {"LD_PRELOAD=" + shim.filename().string(), "LD_LIBRARY_PATH=" + shim.parent_path().string()};
}

class FaultPlan {
public:
    explicit FaultPlan(std::filesystem::path file) : mFile(std::move(file)) { Disarm(); }
    ~FaultPlan() { Disarm(); }
    FaultPlan(const FaultPlan&) = delete;
    FaultPlan& operator=(const FaultPlan&) = delete;

    // The host's environment that loads the shim and names the plan.
    std::vector<std::string> Environment() const
    {
        std::vector<std::string> environment = FaultShimEnvironment();
        environment.push_back("ORVEX_FAULT_PLAN=" + mFile.string());
        return environment;
    }
    // From the step-th change below `place` on (for kIoError: of the file whose path ends so). The
    // plan appears whole: written beside, then renamed.
    void Arm(FaultKind kind, long step, const std::string& place) const
    {
        const std::filesystem::path written = mFile.string() + ".new";
        std::ofstream(written) << FaultWord(kind) << ' ' << step << ' ' << place << '\n';
        std::filesystem::rename(written, mFile);
    }
    void Disarm() const
    {
        std::error_code ignored;
        std::filesystem::remove(mFile, ignored);
        std::filesystem::remove(mFile.string() + ".hit", ignored);
    }
    // Whether the fault applied (the operation reached the armed step).
    bool Hit() const { return std::filesystem::exists(mFile.string() + ".hit"); }

private:
    std::filesystem::path mFile;
};

} // namespace ConsoleTesting
