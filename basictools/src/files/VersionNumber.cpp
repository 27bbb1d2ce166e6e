/*
 * Fills the three parts from text; parts that are not given keep their default 0, so "2.1" equals
 * 2.1.0 in comparisons. Empty text leaves 0.0.0 and logs a notice, and a fourth part logs one too
 * but changes nothing.
 */
#include "VersionNumber.h"

#include "log/CLog.h"
#include "text/StringUtils.h"

#include <vector>

VersionNumber::VersionNumber(std::string_view text)
{
    if (text.empty()) {
        CSingleton<CLog>::GetInstance()->LogArgs("common", CLog::kNotice, "Empty version");
        return;
    }
    std::vector<std::string_view> parts;
    StringUtils::SplitToViews(text, parts, ".", false);
    if (parts.size() > 3) {
        CSingleton<CLog>::GetInstance()->LogArgs(
            "common", CLog::kNotice,
            "Version provided with more than 3 numbers. Be careful, comparison is only performed on the 3 first numbers");
    }
    int* const fields[] = {&mMajor, &mMinor, &mPatch};
    for (size_t i = 0; i < parts.size() && i < 3; ++i)
        *fields[i] = StringUtils::ToIntLikeAtoi(parts[i]);
}
