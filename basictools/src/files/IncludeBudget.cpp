#include "IncludeBudget.h"

#include "BoundedFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Ondrel {

IncludeBudget::Outcome IncludeBudget::Read(const std::string& path, std::size_t depth, std::string& bytes,
                                           std::string& reason)
{
    bytes.clear();
    reason.clear();
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    const std::string key = error ? path : resolved.string();
    if (mSeen.count(key) != 0)
        return Outcome::kAlreadyRead;
    if (depth > mLimits.maxDepth) {
        reason = "is included deeper than " + std::to_string(mLimits.maxDepth) + " levels";
        return Outcome::kRefused;
    }
    if (mFiles >= mLimits.maxFiles) {
        reason = "is past the " + std::to_string(mLimits.maxFiles) + " files an include tree may hold";
        return Outcome::kRefused;
    }
    const std::uintmax_t left = mLimits.maxTotalBytes - mBytes;
    const std::uintmax_t bound = std::min(mLimits.maxFileBytes, left);
    const BoundedFile::Status status = BoundedFile::Read(key, bound, bytes);
    if (status == BoundedFile::Status::kMissing)
        return Outcome::kMissing;
    // Counted once looked at, read or not: a refused file is not tried again either.
    mSeen.insert(key);
    ++mFiles;
    if (status == BoundedFile::Status::kTooLarge && bound < mLimits.maxFileBytes
        && BoundedFile::Check(key, mLimits.maxFileBytes) == BoundedFile::Status::kRead) {
        reason = "is past the " + std::to_string(mLimits.maxTotalBytes) + " bytes an include tree may hold";
        return Outcome::kRefused;
    }
    if (status != BoundedFile::Status::kRead) {
        reason = BoundedFile::Describe(status, mLimits.maxFileBytes);
        return Outcome::kRefused;
    }
    mBytes += bytes.size();
    return Outcome::kRead;
}

} // namespace Ondrel
