/*
 * Keeps the engine processors in one vector and finds them by library path, instance name or main
 * mark. Lookups scan from the front, so the first of several matching records wins. Successful
 * lookups return references or pointers into the vector, and a later AddDescriptor can invalidate
 * them when the vector grows, so don't hold a result across an addition.
 */
#include "ProcessorDescriptors.h"

#include "log/CLog.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

bool ProcessorDescriptors::AddDescriptor(const std::string& libPath, const std::string& instanceName, bool isMain)
{
    // Rejected before anything is appended, so a refused entry uses up no id.
    if (libPath.empty() || instanceName.empty()) {
        OLOG("description", CLog::kError, "empty id or type of descriptor");
        return false;
    }
    ProcessorDescriptor& added = mDescriptors.emplace_back();
    added.mLibPath = libPath;
    added.mInstanceName = instanceName;
    // Taken after the append, so the id is the record's own index: the first record gets 0, the
    // third gets 2.
    added.mId = static_cast<int32_t>(mDescriptors.size() - 1);
    added.mIsMain = isMain;
    return true;
}

const ProcessorDescriptor& ProcessorDescriptors::FindByFullName(const std::string& fullName) const
{
    // With no records at all, an empty name falls through to the log line and the fallback.
    if (!mDescriptors.empty() && fullName.empty())
        return mDescriptors.front();
    const auto found = std::find_if(mDescriptors.begin(), mDescriptors.end(), [&](const ProcessorDescriptor& record) {
        // A substring test: "Synth" also matches a path holding "SynthFx", so the order of
        // addition decides between them.
        return record.mLibPath.find(fullName) != std::string::npos;
    });
    if (found != mDescriptors.end())
        return *found;
    OLOG("description", CLog::kError, "The processor fullname has not been found in any libpath xml tags for ",
         fullName);
    return mFallback;
}

const ProcessorDescriptor* ProcessorDescriptors::FindByInstanceName(const std::string& instanceName) const
{
    const auto found = std::find_if(mDescriptors.begin(), mDescriptors.end(), [&](const ProcessorDescriptor& record) {
        return record.mInstanceName == instanceName;
    });
    return found != mDescriptors.end() ? &*found : nullptr;
}

const ProcessorDescriptor& ProcessorDescriptors::FindByInstanceNameOrFallback(const std::string& instanceName) const
{
    if (const ProcessorDescriptor* found = FindByInstanceName(instanceName))
        return *found;
    OLOG("description", CLog::kError, "ProcessorDescriptors: processor not found: ", instanceName);
    return mFallback;
}

const ProcessorDescriptor* ProcessorDescriptors::FindMain() const
{
    const auto found = std::find_if(mDescriptors.begin(), mDescriptors.end(),
                                    [](const ProcessorDescriptor& record) { return record.mIsMain; });
    return found != mDescriptors.end() ? &*found : nullptr;
}

const ProcessorDescriptor& ProcessorDescriptors::FindMainOrFallback() const
{
    if (const ProcessorDescriptor* main = FindMain())
        return *main;
    OLOG("description", CLog::kError, "ProcessorDescriptors: main processor not found.");
    return mFallback;
}

} // namespace Ondrel::WrapperLib
