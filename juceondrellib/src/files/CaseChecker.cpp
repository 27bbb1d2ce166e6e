/*
 * Compares each element of a resolved path with the names its folder lists, and throws at the
 * first difference in letter case. CheckCase puts a memory in front of VerifyPathCase: a path
 * enters mVerifiedPaths only after the check returned, so a failing path is checked and logged
 * again at each call.
 */
#include "CaseChecker.h"

#include "log/CException.h"
#include "log/CLog.h"

#include <boost/filesystem.hpp>

#include <locale>

namespace Ondrel::JuceOndrelLib {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // A default-constructed locale is a copy of the global one; making it once keeps the loop from
    // doing so for each character.
    const std::locale locale;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(a[i], locale) != std::toupper(b[i], locale))
            return false;
    }
    return true;
}

} // namespace

CaseChecker::CaseChecker() = default;
CaseChecker::~CaseChecker() = default;

void CaseChecker::Clear()
{
    mVerifiedPaths.clear();
}

void CaseChecker::CheckCase(const std::string& path)
{
    if (!mEnabled || mVerifiedPaths.count(path) != 0)
        return;
    VerifyPathCase(path, mListFolder ? mListFolder : FolderListing(&CaseChecker::ListFolder));
    mVerifiedPaths.insert(path);
}

void CaseChecker::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    if (!enabled)
        mVerifiedPaths.clear();
}

std::vector<std::string> CaseChecker::ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : boost::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

void CaseChecker::VerifyPathCase(const std::string& path)
{
    VerifyPathCase(path, &CaseChecker::ListFolder);
}

void CaseChecker::VerifyPathCase(const std::string& path, const FolderListing& listFolder)
{
    // Makes the path absolute and resolves links, so for a link the target's names are checked,
    // not the link's own.
    const boost::filesystem::path canonical = boost::filesystem::canonical(path);
    // Grows by one element per round: for /res/fonts/A.ttf the folders listed are /, /res and
    // /res/fonts.
    boost::filesystem::path built = canonical.root_path();
    for (const auto& element : canonical.relative_path()) {
        const std::string name = element.string();
        std::string onDisk;
        bool found = false;
        for (const std::string& entry : listFolder(built.string())) {
            if (SameIgnoringCase(entry, name)) {
                onDisk = entry;
                found = true;
                break;
            }
        }
        // Appended before the tests below so that both messages name the path up to and including
        // the failing element.
        built /= element;
        if (!found)
            throw CException("Internal error: path doesn't exist: " + built.string(), __FILE__, __LINE__);
        if (onDisk != name) {
            const std::string message = "Path " + built.string() + " doesn't have the right case: expected " + onDisk;
            OLOG("gui", CLog::kError, message);
            throw CException(message, __FILE__, __LINE__);
        }
    }
}

} // namespace Ondrel::JuceOndrelLib
