#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace Ondrel {

// Reads the files of one include tree from outside within a budget: each file once (by its
// resolved path, so a file included twice, or through a cycle, costs nothing more), at most
// so many files, so deep and so many bytes in all, each one a regular file within its own
// bound (BoundedFile). Whatever a tree holds, reading it costs at most the budget.
class IncludeBudget {
public:
    struct Limits {
        std::size_t maxFiles;
        std::size_t maxDepth; // the top file is at depth 0
        std::uintmax_t maxFileBytes;
        std::uintmax_t maxTotalBytes;
    };
    enum class Outcome { kRead, kAlreadyRead, kMissing, kRefused };

    explicit IncludeBudget(Limits limits) : mLimits(limits) {}

    // Fills bytes on kRead; on kRefused, reason ends a sentence that starts with the path.
    Outcome Read(const std::string& path, std::size_t depth, std::string& bytes, std::string& reason);

    const Limits& GetLimits() const { return mLimits; }

private:
    Limits mLimits;
    std::set<std::string> mSeen;
    std::size_t mFiles = 0;
    std::uintmax_t mBytes = 0;
};

} // namespace Ondrel
