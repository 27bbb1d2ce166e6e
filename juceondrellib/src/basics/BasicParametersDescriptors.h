#pragma once

#include "threads/CSingleton.h"
#include "basics/BasicParamDescription.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The parameter descriptions the substitute controllers answer from: a table
// by id (empty unless a test or tool fills it) and the default description
// that every other id gets.
class BasicParametersDescriptors : public CSingleton<BasicParametersDescriptors> {
public:
    // The entry of id, else the default description.
    const BasicParamDescription& Describe(uint32_t id) const;
    // The entry of id; null without one.
    BasicParamDescription* FindEntry(uint32_t id);
    const BasicParamDescription& GetDefault() const { return mDefault; }
    const std::map<uint32_t, BasicParamDescription>& GetTable() const { return mTable; }
    std::vector<uint32_t> GetIds() const;

    // The entry of description.mId becomes description (its listeners kept).
    void SetEntry(const BasicParamDescription& description);
    void Clear() { mTable.clear(); }

private:
    friend class CSingleton<BasicParametersDescriptors>;
    BasicParametersDescriptors() = default;

    std::map<uint32_t, BasicParamDescription> mTable;
    BasicParamDescription mDefault;
};

} // namespace Ondrel::JuceOndrelLib
