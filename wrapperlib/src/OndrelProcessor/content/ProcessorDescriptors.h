#pragma once

#include "threads/CSingleton.h"
#include "ProcessorDescriptor.h"

#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// The process-wide list of engine processors, filled by the contents loader
// and read-only afterwards. Records are only appended.
class ProcessorDescriptors : public CSingleton<ProcessorDescriptors> {
public:
    ProcessorDescriptors() = default;

    // False (and a log line) when either text is empty.
    bool AddDescriptor(const std::string& libPath, const std::string& instanceName, bool isMain);

    // An empty name gives the first record; otherwise the first record whose
    // library path contains fullName. A miss logs and gives the fallback record.
    const ProcessorDescriptor& FindByFullName(const std::string& fullName) const;

    // Exact match on the instance name; null when there is none.
    const ProcessorDescriptor* FindByInstanceName(const std::string& instanceName) const;
    // The same, but a miss logs "ProcessorDescriptors: processor not found: <name>" and gives the fallback record.
    const ProcessorDescriptor& FindByInstanceNameOrFallback(const std::string& instanceName) const;
    // The first record marked main; null when there is none.
    const ProcessorDescriptor* FindMain() const;
    // The first record marked main; without one, "ProcessorDescriptors: main processor not found."
    // is logged and the fallback record given.
    const ProcessorDescriptor& FindMainOrFallback() const;

    // Empty names, id -1, not main.
    const ProcessorDescriptor& GetFallback() const { return mFallback; }
    const std::vector<ProcessorDescriptor>& GetDescriptors() const { return mDescriptors; }

private:
    std::vector<ProcessorDescriptor> mDescriptors;
    ProcessorDescriptor mFallback;
};

} // namespace Ondrel::WrapperLib
