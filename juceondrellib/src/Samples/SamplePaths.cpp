#include "Samples/SamplePaths.h"

#include <filesystem>
#include <vector>

namespace Ondrel::JuceOndrelLib::SamplePaths {
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Components(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

} // namespace

std::string LexicallyNormal(const std::string& path)
{
    const bool rooted = !path.empty() && path[0] == '/';
    const std::vector<std::string> parts = Components(path);
    if (parts.size() == 1 && parts[0] == "." && !rooted)
        return ".";
    std::vector<std::string> kept; // last first
    size_t climbs = 0;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (*it == ".")
            continue;
        if (*it == "..")
            ++climbs;
        else if (climbs > 0)
            --climbs;
        else
            kept.push_back(*it);
    }
    // Above the root there is nothing to climb to.
    if (!rooted)
        kept.insert(kept.end(), climbs, "..");
    std::string result = rooted ? "/" : "";
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        if (!result.empty() && result.back() != '/')
            result += '/';
        result += *it;
    }
    return result;
}

std::string Join(const std::string& left, const std::string& right)
{
    if (left.empty())
        return right;
    if (right.empty())
        return left;
    if (left.back() == '/' || right.front() == '/')
        return left + right;
    return left + "/" + right;
}

std::string WeaklyCanonical(const std::string& path)
{
    const bool rooted = !path.empty() && path[0] == '/';
    const std::vector<std::string> parts = Components(path);
    std::error_code error;
    for (size_t keep = parts.size(); keep > 0; --keep) {
        std::string prefix = rooted ? "/" : "";
        for (size_t i = 0; i < keep; ++i)
            prefix = Join(prefix, parts[i]);
        if (!fs::exists(prefix, error))
            continue;
        const fs::path canonical = fs::canonical(prefix, error);
        if (error)
            continue;
        std::string tail;
        for (size_t i = keep; i < parts.size(); ++i)
            tail = Join(tail, parts[i]);
        return Join(canonical.string(), LexicallyNormal(tail));
    }
    if (rooted)
        return path;
    if (parts.empty())
        return "";
    const fs::path here = fs::canonical(".", error);
    return Join(here.string(), path);
}

bool IsInside(const std::string& path, const std::string& folder)
{
    const std::string normalPath = LexicallyNormal(path);
    std::string normalFolder = LexicallyNormal(folder);
    if (normalFolder.empty() || normalPath.empty())
        return false;
    if (normalPath == normalFolder)
        return true;
    if (normalFolder.back() != '/')
        normalFolder += '/';
    return normalPath.compare(0, normalFolder.size(), normalFolder) == 0 &&
           normalPath.find("/../") == std::string::npos && normalPath.rfind("../", 0) != 0;
}

} // namespace Ondrel::JuceOndrelLib::SamplePaths
