/*
 * Turns one block element into the contexts its repeated contents are read with. The constructor
 * evaluates the count, the first number, the flags and the name lists once; MakeInstanceContext
 * then joins one index with the outer context. It settles the index text and instance name first,
 * since the node name, the display name and the groups build on them. The object keeps a reference
 * to the node and pointers to its attributes and item lists, so all of these must outlive it.
 */
#include "ParameterBlock.h"

#include "log/CException.h"
#include "OndrelProcessor/content/ContentReading.h"
#include "Params/ItemList.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Ondrel::WrapperLib {

using namespace ContentReading;

namespace {

// Whether truncation to int is defined: 2147483647.5 passes and becomes 2147483647, while
// 2147483648 fails. NaN fails both comparisons.
bool FitsInt(double value)
{
    return value > std::numeric_limits<int>::min() - 1.0 && value < std::numeric_limits<int>::max() + 1.0;
}

std::string TextOf(const Attribute* attribute)
{
    return attribute ? std::string(ValueOf(attribute)) : std::string();
}

bool ReadBool(const Node& node, std::string_view name, bool fallback)
{
    const Attribute* attribute = FindAttribute(&node, name);
    return attribute ? xml_tools::GetBoolAttributeValue(ValueOf(attribute), NameOf(&node), name) : fallback;
}

} // namespace

// Members are initialised in the order the class declares them, so mName must stay declared before
// mCount, whose error text uses it.
ParameterBlock::ParameterBlock(const Node& node, const ContentLoader::SPredefinedInfo& info) :
    mNode(node),
    mName(ValueOf(RequireAttribute(&node, "name"))),
    mCount(ReadCount(node, info, mName)),
    mUnderscore(ReadBool(node, "underscore", true)),
    mProcNameNoPrefix(ReadBool(node, "block_procname_no_prefix", false)),
    mProcName(TextOf(FindAttribute(&node, "block_procname"))),
    mDisplayName(FindAttribute(&node, "display_name")),
    mParentGroupName(FindAttribute(&node, "parent_group_name")),
    mGroupName(FindAttribute(&node, "group_name"))
{
    if (const Attribute* first = FindAttribute(&node, "firstblock")) {
        const double value = Evaluate(ValueOf(first), info);
        if (!FitsInt(value))
            throw CException("Bad firstblock in block " + mName + ": " + std::string(ValueOf(first)), __FILE__,
                             __LINE__);
        mFirstBlock = static_cast<int>(value);
    }
    // A block without a name that only groups adds no separator.
    if (mName.empty() && mCount == 1 && (mGroupName || mParentGroupName))
        mUnderscore = false;
    // Only now, because the lists are checked against mCount.
    mNameList = GetBlockItemList("name_list", info);
    mDisplayNameList = GetBlockItemList("display_name_list", info);
}

int ParameterBlock::ReadInstanceCount(const Node& node, const ContentLoader::SPredefinedInfo& info)
{
    return ReadCount(node, info, TextOf(FindAttribute(&node, "name")));
}

int ParameterBlock::ReadCount(const Node& node, const ContentLoader::SPredefinedInfo& info, const std::string& name)
{
    const Attribute* count = FindAttribute(&node, "nbblock");
    if (count == nullptr)
        return 1;
    // Truncated before the sign test: 2.9 counts as 2, and -0.5 becomes zero instances instead of
    // an error.
    const double value = std::trunc(Evaluate(ValueOf(count), info));
    // Negative counts are refused, and so are counts no file could mean (they would overflow).
    if (!(value >= 0.0 && FitsInt(value))) {
        // A value outside int cannot be cast, so the message then quotes the attribute's own text.
        const std::string shown =
            FitsInt(value) ? std::to_string(static_cast<int>(value)) : std::string(ValueOf(count));
        throw CException("Bad nbblock in block " + name + ": " + shown, __FILE__, __LINE__);
    }
    return static_cast<int>(value);
}

const ItemList* ParameterBlock::GetBlockItemList(const char* attribute,
                                                 const ContentLoader::SPredefinedInfo& info) const
{
    const Attribute* listName = FindAttribute(&mNode, attribute);
    if (listName == nullptr)
        return nullptr;
    const std::string name(ValueOf(listName));
    const auto found = info.mItemLists.find(name);
    if (found == info.mItemLists.end())
        throw CException("can't find item_list " + name + " for block " + mName, __FILE__, __LINE__);
    const size_t items = found->second->mItemNames.size();
    // InstanceName and InstanceDisplayName index the list without a bounds check and rely on this
    // equality.
    if (items != static_cast<size_t>(mCount))
        throw CException("item_list " + name + " has " + std::to_string(items) + " values but block " + mName +
                             " expects " + std::to_string(mCount),
                         __FILE__, __LINE__);
    return found->second;
}

std::string ParameterBlock::IndexedText(const Attribute* attribute, const std::string& nodeName) const
{
    std::string text;
    if (attribute)
        ContentLoader::ReplaceBlockIndexes(text, std::string(ValueOf(attribute)), nodeName, 0);
    return text;
}

std::string ParameterBlock::InstanceName(int index, const std::string& idx) const
{
    // Numbered by position from 1, whatever firstblock says: with firstblock 5, the first instance
    // still reads block1_name. This attribute wins over the name list, which wins over the block's
    // name plus index.
    const std::string attribute = "block" + std::to_string(index + 1) + "_name";
    if (const Attribute* name = FindAttribute(&mNode, attribute))
        return std::string(ValueOf(name));
    if (mNameList)
        return mNameList->mItemNames[static_cast<size_t>(index)];
    return mName + idx;
}

std::string ParameterBlock::InstanceDisplayName(int index, const std::string& idx, const std::string& inst,
                                                const std::string& nodeName) const
{
    const std::string attribute = "block" + std::to_string(index + 1) + "_displayname";
    if (const Attribute* display = FindAttribute(&mNode, attribute))
        return IndexedText(display, nodeName);
    if (mDisplayNameList)
        return mDisplayNameList->mItemNames[static_cast<size_t>(index)];
    if (mDisplayName) {
        const std::string text = IndexedText(mDisplayName, nodeName);
        // An empty text stays empty without the index, which tells MakeInstanceContext to add
        // nothing to the outer display name.
        return text.empty() ? text : text + idx;
    }
    return inst;
}

BlockContext ParameterBlock::MakeInstanceContext(int index, const BlockContext& outer) const
{
    // In 64 bits: firstblock may be the largest int.
    const std::string idx = mCount == 1 ? std::string() : std::to_string(int64_t{mFirstBlock} + index);
    const std::string inst = InstanceName(index, idx);

    BlockContext instance;
    // The separator is the outer block's choice; this block's own underscore setting only affects
    // what is nested in it. Outer "osc" with underscore and instance "lfo2" give "osc_lfo2".
    instance.mBlockNodeName =
        outer.mBlockNodeName.empty() ? inst : outer.mBlockNodeName + (outer.mUnderscore ? "_" : "") + inst;
    const std::string disp = InstanceDisplayName(index, idx, inst, instance.mBlockNodeName);
    if (disp.empty())
        instance.mBlockDisplayName = outer.mBlockDisplayName;
    else if (outer.mBlockDisplayName.empty())
        instance.mBlockDisplayName = disp;
    else
        instance.mBlockDisplayName = outer.mBlockDisplayName + (outer.mUnderscore ? " " : "") + disp;

    if (!outer.mBlockProcName.empty())
        instance.mBlockProcName = outer.mBlockProcName + (outer.mUnderscore ? "_" : "");
    // Engine names take the running index but not the names from block1_name or name_list.
    if (!mProcName.empty())
        instance.mBlockProcName += mProcName + idx;

    // The label is this level's own text, without the outer display name in front.
    SetGroups(disp.empty() ? inst : disp, instance.mBlockNodeName, outer, instance);
    instance.mUnderscore = mUnderscore;
    instance.mProcNameNoPrefix = mProcNameNoPrefix;
    return instance;
}

// The first block level without a parent group sets it, the next level sets
// the group; parent_group_name forces the parent group.
void ParameterBlock::SetGroups(const std::string& label, const std::string& nodeName, const BlockContext& outer,
                               BlockContext& instance) const
{
    // A group_name that is present but empty still counts as given, since the tests below look at
    // the attribute and not at its text.
    const std::string group = mGroupName ? IndexedText(mGroupName, nodeName) : std::string();
    if (mParentGroupName) {
        instance.mParentGroupName = std::string(ValueOf(mParentGroupName));
        instance.mGroupName = mGroupName ? group : label;
        // An empty parent_group_name folds the group into the parent: outer parent "Osc" and group
        // "Shape" give parent "Osc Shape" and no group. Without an outer parent, the group itself
        // becomes the parent.
        if (instance.mParentGroupName.empty()) {
            instance.mParentGroupName = outer.mParentGroupName.empty()
                                            ? instance.mGroupName
                                            : outer.mParentGroupName + " " + instance.mGroupName;
            instance.mGroupName.clear();
        }
    } else if (!outer.mParentGroupName.empty()) {
        instance.mParentGroupName = outer.mParentGroupName;
        // Once an outer level has set the group, deeper levels keep it unless they carry a
        // group_name: labels "A", "B", "C" nested in that order end as parent "A", group "B".
        instance.mGroupName = mGroupName ? group : (outer.mGroupName.empty() ? label : outer.mGroupName);
    } else {
        instance.mParentGroupName = mGroupName ? group : label;
        instance.mGroupName = outer.mGroupName;
    }
}

} // namespace Ondrel::WrapperLib
