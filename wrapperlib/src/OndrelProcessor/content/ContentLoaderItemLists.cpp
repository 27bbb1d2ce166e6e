// Item lists (named, inline, generated from ranges, assembled, conditional and
// versioned) and the mapping tables of contents files.
#include "ContentLoader.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "ContentReading.h"
#include "Params/ItemList.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "mapping/TablePotardMapping.h"
#include "files/VersionNumber.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

using namespace ContentReading;

namespace {

constexpr const char* kCategory = "description";
// A generated range larger than this is a typing error, not a list.
constexpr uint64_t kMaxRangeItems = 1u << 20;

using Node = ContentLoader::Node;
using Attribute = ContentLoader::Attribute;
using SPredefinedInfo = ContentLoader::SPredefinedInfo;

// Gives access to the shared record itself, not a copy: a change made through the reference is
// seen by every user of that list.
ItemList& LookUpList(const SPredefinedInfo& info, const std::string& name)
{
    const auto found = info.mItemLists.find(name);
    if (found == info.mItemLists.end())
        throw CException("Item List " + name + " not existing", __FILE__, __LINE__);
    return *found->second;
}

// The automatic value that follows a list's last item.
int32_t NextValueAfter(const ItemList& list)
{
    return list.mItemValues.empty() ? 0 : list.mItemValues.back() + 1;
}

// Drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. The bounds lie one beyond the
// integer limits because 2147483647.5 still truncates to a valid value.
int32_t TruncateToInt32(double value, const std::string& name, std::string_view attribute)
{
    // Written as a negated test so that NaN, for which both comparisons are false, is refused as
    // well; casting it or an out-of-range value would be undefined.
    if (!(value > std::numeric_limits<int32_t>::min() - 1.0 && value < std::numeric_limits<int32_t>::max() + 1.0))
        throw CException(name + ": '" + std::string(attribute) + "' is out of range.", __FILE__, __LINE__);
    return static_cast<int32_t>(value);
}

// The processor value of an item: the attribute read as atof reads it, which
// must be an integer exactly representable as a 32-bit float.
int32_t ReadProcessorValue(const Attribute* attribute, const std::string& name)
{
    const double value = std::atof(std::string(ValueOf(attribute)).c_str());
    const bool inRange =
        value > std::numeric_limits<int32_t>::min() - 1.0 && value < std::numeric_limits<int32_t>::max() + 1.0;
    // The cast is made only for values in range; the 0 is a placeholder that is never returned, as
    // the next test throws when inRange is false.
    const int32_t integer = inRange ? static_cast<int32_t>(value) : 0;
    // The round trip through float catches two cases at once: 1.5 becomes 1 and differs from the
    // value read, and 16777217 becomes 16777216 because a float has 24 bits of precision.
    if (!inRange || static_cast<double>(static_cast<float>(integer)) != value) {
        CSingleton<CLog>::GetInstance()->LogArgs(
            kCategory, CLog::kError, "Node ", NameOf(attribute->parent()), " in ", name,
            " uses a non int discrete value, the items should be mapped to int values for the processor");
        throw CException(
            name + " uses a non int discrete value, the items should be mapped to int values for the processor",
            __FILE__, __LINE__);
    }
    return integer;
}

// Fills one list from the children of an element (and of its true if elements).
class ItemListWalk {
public:
    // The walk keeps references to info, list and name, so all three must outlive it. The counter
    // starts at 0, which suits a list that is still empty.
    ItemListWalk(SPredefinedInfo& info, ItemList& list, const std::string& name, bool processorValuesRequired) :
        mInfo(info), mList(list), mName(name), mProcessorValuesRequired(processorValuesRequired)
    {
    }

    // The recursion into a true if element uses the same list and counter, so its items are
    // numbered as if they stood directly in the parent. Elements with other tags are ignored.
    void Walk(const Node* element)
    {
        for (const Node* child = element->first_node(); child; child = child->next_sibling()) {
            if (!IsElement(child))
                continue;
            const std::string_view tag = NameOf(child);
            if (tag == "if") {
                if (ContentLoader::EvaluateIfCondition(child, mInfo))
                    Walk(child);
            } else if (tag == "item_list") {
                AddReferencedList(child);
            } else if (tag == "item") {
                AddItem(child);
            }
        }
    }

private:
    void AddReferencedList(const Node* child)
    {
        // Versions are handled by ReadVersionedItemLists, which picks whole lists; merged into
        // another list, a version would have nothing to apply to.
        if (FindAttribute(child, "version") != nullptr)
            throw CException(mName + ": can't have versionned item_list inside another item_list.", __FILE__, __LINE__);
        const std::string listName(ValueOf(RequireAttribute(child, "name")));
        ContentLoader::AppendItemList(mList, LookUpList(mInfo, listName));
        // Numbering resumes after the appended items: with two items already present and a
        // referenced list of three, the values run to 4 and the next item gets 5.
        mCounter = NextValueAfter(mList);
    }

    void AddItem(const Node* child)
    {
        if (FindAttribute(child, "from") != nullptr) {
            // The counter is passed by reference and comes back as the value that follows the
            // range, so later items continue from there.
            ContentLoader::GetPrecomputedFromToList(&mList, child, mName, mInfo, mCounter);
            return;
        }
        const std::string_view text = ValueOf(RequireAttribute(child, "text"));
        if (text.size() > ContentLoader::kMaxItemTextLength)
            throw CException("Item too long " + std::string(text), __FILE__, __LINE__);
        // Names and values are parallel vectors: each name added here needs exactly one value
        // pushed below, in the same order.
        mList.mItemNames.emplace_back(text);

        const Attribute* processorValue = FindAttribute(child, "processorvalue");
        int32_t value = mCounter;
        if (processorValue != nullptr) {
            // One explicit value marks the whole list as not automatic, and AppendItemList then
            // refuses to merge it with another list.
            mList.mAutoValues = false;
            value = ReadProcessorValue(processorValue, mName);
        } else if (!mList.mAutoValues) {
            // This is logged without stopping the read: the item still gets the counter. After a
            // first item with processor value 10, a second one without a value gets 1, not 11.
            CSingleton<CLog>::GetInstance()->LogArgs(
                kCategory, CLog::kError, "Node ", NameOf(child), " in ", mName,
                " uses item without specifying the value for the processor\nIf you prefer to have automatic values "
                "use just never set the processor value for any of the items and values will be starting at zero "
                "like an enumeration ");
        }
        mList.mItemValues.push_back(value);
        // Items without a value are accepted as long as no item so far has had one; the check
        // begins with the first explicit value.
        if (mProcessorValuesRequired && !mList.mAutoValues)
            XMLUtils::ThrowIfAttributeMissing(processorValue, __FILE__, __LINE__, "processorvalue", "");
        ++mCounter; // counts items: an automatic value is the item's position
    }

    SPredefinedInfo& mInfo;
    ItemList& mList;
    const std::string& mName;
    bool mProcessorValuesRequired;
    // The value the next automatic item receives. It also advances past items with an explicit
    // value.
    int32_t mCounter = 0;
};

// The items of a range element, with the key that names the shared list.
struct RangeItems {
    // Also an entry name in mItemLists, where generated ranges and named lists share one map.
    std::string mKey;
    std::vector<std::string> mTexts;
};

void CheckRangeSize(double count, const std::string& name)
{
    // The count is compared as a double so that a huge value is refused before it is converted to
    // an integer or used to fill memory. Exactly 1048576 items are still accepted.
    if (count > static_cast<double>(kMaxRangeItems))
        throw CException(name + ": a range can't have more than " + std::to_string(kMaxRangeItems) + " items.",
                         __FILE__, __LINE__);
}

// The buffer suffices because ComputeRange checks its limits first: the longest text, such as
// -2147483647.000000, has 18 characters.
std::string FixedSix(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// Builds the texts and the key only, and leaves info and the processor values alone. The range is
// either 'from' with 'to', in whole steps of one, or 'from' with 'nb' and an optional 'step' that
// defaults to 1.
RangeItems ComputeRange(const Node* node, const std::string& name, const SPredefinedInfo& info)
{
    const Attribute* from = FindAttribute(node, "from");
    const Attribute* to = FindAttribute(node, "to");
    const Attribute* nb = FindAttribute(node, "nb");
    const Attribute* step = FindAttribute(node, "step");
    const Attribute* textAttribute = FindAttribute(node, "text");
    if (from == nullptr)
        throw CException("Internal error in GetPrecomputedFromToList.", __FILE__, __LINE__);
    if (to && nb)
        throw CException(name + ": 'to' and 'nb' are mutually exclusive.", __FILE__, __LINE__);
    if (to && step)
        throw CException(name + ": 'to' and 'step' can't be used together. Use 'step' and 'nb' instead.", __FILE__,
                         __LINE__);
    if (!to && !nb)
        throw CException(name + ": 'from' requires 'to' or 'nb'.", __FILE__, __LINE__);

    const std::string prefix = textAttribute ? std::string(ValueOf(textAttribute)) : std::string();
    RangeItems range;
    if (to) {
        const int32_t first = TruncateToInt32(Evaluate(ValueOf(from), info), name, "from");
        const int32_t last = TruncateToInt32(Evaluate(ValueOf(to), info), name, "to");
        range.mKey = "__From" + std::to_string(first) + "_To" + std::to_string(last);
        // The difference is taken in 64 bits, since the distance between two 32-bit values can
        // exceed 32 bits. The size must be checked before the loop below starts filling memory.
        CheckRangeSize(static_cast<uint64_t>(std::llabs(int64_t{last} - first)) + 1, name);
        // Ranges can run downwards: from 3 to 1 gives 3, 2, 1. Equal ends give a single item.
        const int64_t direction = last >= first ? 1 : -1;
        // Both ends are included, so the exit test sits after the push. The 64-bit index cannot
        // overflow when the last value is the largest 32-bit integer.
        for (int64_t i = first;; i += direction) {
            range.mTexts.push_back(prefix + std::to_string(i));
            if (i == last)
                break;
        }
    } else {
        const double first = Evaluate(ValueOf(from), info);
        const double increment = step ? Evaluate(ValueOf(step), info) : 1.0;
        const double countValue = Evaluate(ValueOf(nb), info);
        // A negative count would turn into an enormous unsigned one.
        if (!(countValue >= 0.0))
            throw CException(name + ": 'nb' can't be negative.", __FILE__, __LINE__);
        CheckRangeSize(countValue, name);
        // Converted only after both checks, when the value is known to be between 0 and the limit.
        // A fraction is dropped, so an 'nb' of 3.7 gives three items.
        const uint64_t count = static_cast<uint64_t>(countValue);
        // Every value of the range becomes a float and may become an integer:
        // both ends must be finite numbers within the 32-bit integer range.
        const double lastValue = first + increment * static_cast<double>(count == 0 ? 0 : count - 1);
        constexpr double kLimit = 2147483647.0;
        // Negated for the same reason as in TruncateToInt32: a NaN in any of the three values
        // fails the comparison and throws. Testing the two ends is enough, because the values in
        // between move in one direction.
        if (!(std::fabs(first) <= kLimit && std::fabs(increment) <= kLimit && std::fabs(lastValue) <= kLimit))
            throw CException(name + ": 'from', 'step' and the range's last value must lie within +-2147483647.",
                             __FILE__, __LINE__);
        const auto start = static_cast<float>(first);
        // Start and step must both be whole for integer texts. From 0, step 2, nb 3 gives 0, 2, 4
        // under the key __From0_Step2_Nb3; from 0, step 0.25, nb 3 gives 0, 0.25, 0.5.
        const bool integral = increment == std::floor(increment) && start == std::floor(start);
        if (integral) {
            range.mKey = "__From" + std::to_string(static_cast<int64_t>(start)) + "_Step" +
                         std::to_string(static_cast<int64_t>(increment)) + "_Nb" + std::to_string(count);
        } else {
            range.mKey = "__From" + FixedSix(start) + "_Step" + FixedSix(increment) + "_Nb" + std::to_string(count);
        }
        double x = start;
        range.mTexts.reserve(count);
        for (uint64_t i = 0; i < count; ++i, x += increment) {
            std::ostringstream text;
            text << prefix;
            if (integral)
                text << static_cast<int64_t>(x);
            else
                text << x;
            range.mTexts.push_back(text.str());
        }
    }
    // The prefix is part of each text, so it has to be part of the key; otherwise "Osc 1" to "Osc
    // 4" and plain 1 to 4 would share one list.
    if (!prefix.empty())
        range.mKey += "_" + prefix;
    return range;
}

} // namespace

// Has to run before anything that refers to these lists by name, since LookUpList throws for a
// name not yet entered.
void ContentLoader::ReadItemLists(const Node* parent, SPredefinedInfo& info, bool clear)
{
    // The map holds plain pointers, so clearing it forgets the names, including the keys of
    // generated ranges, without destroying the lists.
    if (clear)
        info.mItemLists.clear();
    for (const Node* child = parent->first_node("item_list"); child; child = child->next_sibling("item_list")) {
        const std::string name(ValueOf(RequireAttribute(child, "name")));
        if (info.mItemLists.contains(name))
            throw CException("Duplicated Item List name " + name, __FILE__, __LINE__);
        // Entered only once built: a list can refer to earlier lists only.
        ItemList* list = ReadUnversionnedItemList(child, info, name, false);
        // For a list made of a single reference or range, this adds a second name for a record the
        // map already holds.
        info.mItemLists.emplace(name, list);
    }
}

// Chooses between sharing and building. A lone reference or a lone range yields a record that
// others may use too, so the result must not be modified as if it belonged to this node; in the
// remaining cases a new list is filled by ItemListWalk. The new list is not entered in mItemLists
// here; ReadItemLists does that.
ItemList* ContentLoader::ReadUnversionnedItemList(const Node* node, SPredefinedInfo& info, const std::string& name,
                                                  bool processorValuesRequired)
{
    size_t childCount = 0;
    const Node* onlyChild = nullptr;
    for (const Node* child = node->first_node(); child; child = child->next_sibling()) {
        // Only elements count, so comments or white space around a single child do not prevent the
        // sharing below.
        if (IsElement(child)) {
            ++childCount;
            onlyChild = child;
        }
    }
    if (childCount == 1 && NameOf(onlyChild) == "item_list") {
        // A single reference shares the referenced record itself.
        return &LookUpList(info, std::string(ValueOf(RequireAttribute(onlyChild, "name"))));
    }
    if (childCount == 1 && FindAttribute(onlyChild, "from") != nullptr) {
        int32_t counter = 0;
        return GetPrecomputedFromToList(nullptr, onlyChild, name, info, counter);
    }

    ItemList* list = DescriptorsOf(info).NewItemList();
    // Just a starting size: a range, a reference or an if element can add more than one item per
    // child.
    list->mItemNames.reserve(childCount);
    list->mItemValues.reserve(childCount);
    ItemListWalk(info, *list, name, processorValuesRequired).Walk(node);
    return list;
}

void ContentLoader::AppendItemList(ItemList& target, const ItemList& source)
{
    // The values of the source are shifted below, which is harmless for automatic numbers but
    // would corrupt values chosen explicitly for the processor.
    if (!target.mAutoValues || !source.mAutoValues)
        throw CException("Can't use item_list with processor_value attributes when it's not the only node.", __FILE__,
                         __LINE__);
    const ItemList copy = source; // the source may be the target itself
    // For automatic lists the size is also the next free value: appending values 0, 1 to a list
    // holding 0, 1, 2 adds 3 and 4.
    const int32_t offset = static_cast<int32_t>(target.mItemValues.size());
    target.mItemNames.insert(target.mItemNames.end(), copy.mItemNames.begin(), copy.mItemNames.end());
    for (const int32_t value : copy.mItemValues)
        target.mItemValues.push_back(value + offset);
}

// With a target, the items are added to it and the target is returned; with null, the result is a
// list shared under the range's key. In both cases counter ends up as the value after the last
// item of the returned list.
ItemList* ContentLoader::GetPrecomputedFromToList(ItemList* target, const Node* node, const std::string& name,
                                                  SPredefinedInfo& info, int32_t& counter)
{
    RangeItems range = ComputeRange(node, name, info);
    if (const auto found = info.mItemLists.find(range.mKey); found != info.mItemLists.end()) {
        ItemList* list = found->second;
        if (target != nullptr) {
            // The stored list is copied into the target, so it remains unchanged for its other
            // users.
            AppendItemList(*target, *list);
            list = target;
        }
        counter = NextValueAfter(*list);
        return list;
    }

    ItemList* list = target;
    if (list == nullptr) {
        list = DescriptorsOf(info).NewItemList();
        // Only a list holding nothing but the range is stored under the key. A target can contain
        // other items, so entering it would hand those to later users of the same range.
        info.mItemLists.emplace(range.mKey, list);
    }
    const Attribute* firstValue = FindAttribute(node, "first-processor-value");
    // Without the attribute, numbering continues at counter: with counter at 2, a range from 1 to
    // 3 gets the values 2, 3, 4 and leaves counter at 5.
    int32_t value = firstValue ? std::atoi(std::string(ValueOf(firstValue)).c_str()) : counter;
    for (std::string& text : range.mTexts) {
        list->mItemNames.push_back(std::move(text));
        list->mItemValues.push_back(value++);
    }
    counter = value;
    return list;
}

// One versioned list is enough to return true; ReadVersionedItemLists then insists that all the
// element children are of that kind.
bool ContentLoader::HasVersionedItemLists(const Node* paramNode)
{
    for (const Node* child = paramNode->first_node("item_list"); child; child = child->next_sibling("item_list")) {
        if (FindAttribute(child, "version") != nullptr)
            return true;
    }
    return false;
}

void ContentLoader::ReadVersionedItemLists(const Node* paramNode, const std::string& fullName, SPredefinedInfo& info,
                                           ParameterDescriptor& descriptor)
{
    // This pass over all children comes first, so a mixed parameter is refused before the
    // descriptor is touched. An if element is refused here too.
    for (const Node* child = paramNode->first_node(); child; child = child->next_sibling()) {
        if (IsElement(child) && (NameOf(child) != "item_list" || FindAttribute(child, "version") == nullptr))
            throw CException(fullName + ": can't have versionned item_list and normal items in the same param.",
                             __FILE__, __LINE__);
    }
    for (const Node* child = paramNode->first_node("item_list"); child; child = child->next_sibling("item_list")) {
        ItemList& list = LookUpList(info, std::string(ValueOf(RequireAttribute(child, "name"))));
        VersionedDefinition entry(ReplaceStringConstants(ValueOf(RequireAttribute(child, "version")), info));
        // Order is that of the document and equal versions are accepted. Only the previous entry
        // needs comparing, as the ones before it are already sorted.
        if (!descriptor.mVersionedDefinitions.empty() &&
            entry.mVersion < descriptor.mVersionedDefinitions.back().mVersion)
            throw CException("Versionned item lists must be ordered by version number", __FILE__, __LINE__);
        // Points to the shared named list, so the list must stay alive as long as the descriptor
        // uses it.
        entry.mItemList = &list;
        descriptor.mVersionedDefinitions.push_back(std::move(entry));
        // Overwritten on each pass, so the descriptor ends with the list of the highest version:
        // after 1.0 and 1.2 it is the one of 1.2.
        descriptor.mItemList = &list;
    }
}

void ContentLoader::ReadMappingTables(const Node* parent, SPredefinedInfo& info)
{
    for (const Node* child = parent->first_node("mapping-table"); child; child = child->next_sibling("mapping-table")) {
        const std::string name(ValueOf(RequireAttribute(child, "name")));
        const std::string text(ValueOf(RequireAttribute(child, "values")));
        std::vector<float> values;
        const char* position = text.c_str();
        while (*position != '\0') {
            // Skipping 'f' lets values be written as C++ float literals: "0f, 0.5f, 1f" gives 0,
            // 0.5 and 1. Repeated separators are skipped as well and add no value.
            if (*position == 'f' || *position == ',' || *position == ' ' || *position == '\t') {
                ++position;
                continue;
            }
            char* end = nullptr;
            const float value = std::strtof(position, &end);
            // When strtof converts nothing it leaves end at position; without this exit the loop
            // would stay on the same character forever.
            if (end == position)
                throw CException("mapping-table '" + name + "': Can't convert value to float: " + position, __FILE__,
                                 __LINE__);
            values.push_back(value);
            position = end;
        }
        // Without descriptors the tables are still parsed, so a malformed value throws either way,
        // but the result is dropped.
        if (info.mDescriptors != nullptr)
            info.mDescriptors->AddCustomMapping(name, std::make_unique<MappingTools::TablePotardMapping>(values));
    }
}

} // namespace Ondrel::WrapperLib
