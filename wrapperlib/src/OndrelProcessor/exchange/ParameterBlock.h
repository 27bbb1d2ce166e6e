#pragma once

#include "BlockContext.h"
#include "OndrelProcessor/content/ContentLoader.h"

#include <string>

namespace Ondrel::WrapperLib {

struct ItemList;

// A block element of a parameter section: its contents are repeated once per
// instance, with numbered names. Reads the block's attributes and gives, per
// instance, the context its contents are read with (names, display names,
// engine names, separator and groups).
class ParameterBlock {
public:
    // Throws for a missing name, a negative count, bad bools and unknown or
    // wrongly sized name lists.
    ParameterBlock(const ContentLoader::Node& node, const ContentLoader::SPredefinedInfo& info);

    // The number of instances of a block element ("nbblock", 1 when absent);
    // a missing name reads as empty here.
    static int ReadInstanceCount(const ContentLoader::Node& node, const ContentLoader::SPredefinedInfo& info);

    int GetInstanceCount() const { return mCount; }
    // The context of instance index (0 to count - 1) inside the outer context.
    BlockContext MakeInstanceContext(int index, const BlockContext& outer) const;

private:
    static int ReadCount(const ContentLoader::Node& node, const ContentLoader::SPredefinedInfo& info,
                         const std::string& name);
    // The item list a name_list or display_name_list attribute names; null when absent.
    const ItemList* GetBlockItemList(const char* attribute, const ContentLoader::SPredefinedInfo& info) const;
    // The attribute's text with its IDX_ tokens replaced against nodeName; empty when absent.
    std::string IndexedText(const ContentLoader::Attribute* attribute, const std::string& nodeName) const;
    std::string InstanceName(int index, const std::string& idx) const;
    std::string InstanceDisplayName(int index, const std::string& idx, const std::string& inst,
                                    const std::string& nodeName) const;
    void SetGroups(const std::string& label, const std::string& nodeName, const BlockContext& outer,
                   BlockContext& instance) const;

    const ContentLoader::Node& mNode;
    std::string mName;
    int mCount = 1;
    int mFirstBlock = 1;
    bool mUnderscore = true;
    bool mProcNameNoPrefix = false;
    std::string mProcName;
    const ContentLoader::Attribute* mDisplayName = nullptr;
    const ContentLoader::Attribute* mParentGroupName = nullptr;
    const ContentLoader::Attribute* mGroupName = nullptr;
    const ItemList* mNameList = nullptr;
    const ItemList* mDisplayNameList = nullptr;
};

} // namespace Ondrel::WrapperLib
