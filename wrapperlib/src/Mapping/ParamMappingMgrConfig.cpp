// The manager's reading of the mapping description file.
#include "Mapping/ParamMappingMgr.h"

#include "files/BoundedFile.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "files/Resources.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <set>
#include <string_view>

namespace Ondrel::WrapperLib {

namespace {

using Node = rapidxml::xml_node<char>;

// The same file name is looked up in the resources folder itself and, for multi-part hosts, in
// each instrument's own resources subfolder.
constexpr const char* kMappingFileName = "mapping.pref.xml";

// For these ids LoadConfig reads every catalogue instrument's default macros and skips the
// generated macro families; all other ids get the reverse.
bool IsMultiPartHost(int32_t id)
{
    return id == 1 || id == 50 || id == 60;
}

// Something there to read (a FIFO or an oversized file is then refused, unread, by the reading).
bool CanOpen(const std::string& path)
{
    return BoundedFile::Check(path, ParamMappingMgr::kMaxMappingFileBytes) != BoundedFile::Status::kMissing;
}

std::string RequiredText(const Node* node, const char* name)
{
    const auto* attribute = node->first_attribute(name);
    // Has to come before the dereference below, because first_attribute returns null when the
    // attribute is absent.
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, {});
    return std::string(attribute->value(), attribute->value_size());
}

// For optional attributes: an absent one and an empty one look the same to the caller.
std::string Text(const Node* node, const char* name)
{
    const auto* attribute = node->first_attribute(name);
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

// A non-negative decimal count no larger than maximum.
long Count(const Node* node, const char* name, long maximum)
{
    const long value = std::stol(RequiredText(node, name), nullptr, 10);
    if (value < 0 || value > maximum)
        throw CException(std::string("[XML] Mapping : attribute ") + name + " out of range: " + std::to_string(value)
                             + " (0 to " + std::to_string(maximum) + ")",
                         __FILE__, __LINE__);
    return value;
}

// The parsed document of a present file, or the error naming it.
std::unique_ptr<xml_tools::XmlDocument> OpenMappingFile(const std::string& path, const Node*& root)
{
    const BoundedFile::Status status = BoundedFile::Check(path, ParamMappingMgr::kMaxMappingFileBytes);
    if (status == BoundedFile::Status::kTooLarge)
        throw CException("Mapping XML file too large : " + path, __FILE__, __LINE__);
    if (status != BoundedFile::Status::kRead)
        throw CException("Mapping XML file " + BoundedFile::Describe(status, 0) + " : " + path, __FILE__, __LINE__);
    auto document = XMLUtils::LoadXmlDocument(path, false, ParamMappingMgr::kMaxMappingFileBytes);
    // root points into memory owned by the document, so the caller must hold the returned pointer
    // for as long as it walks the nodes.
    root = document ? document->Document().first_node("rootnode") : nullptr;
    if (!root)
        throw CException("Error on opening mapping XML file : " + path, __FILE__, __LINE__);
    return document;
}

// The set folds repeated names together, so CheckControllerNames looks up each controller once.
void CollectLayoutNames(const MappingPage& page, std::set<std::string>& names)
{
    for (const MappingDestination& destination : page)
        for (const DestinationLayout& layout : destination.mLayouts)
            names.insert(layout.mControllerName);
}

} // namespace

// Returns true when the file was read or is absent, false after logging an error. Families are
// appended as they are read, so those added before an error stay in mFamilies.
bool ParamMappingMgr::LoadConfig()
{
    std::string folder = CSingleton<Resources>::GetInstance()->GetResourcesFolder();
    // "/a/b//" becomes "/a/b". A bare "/" becomes empty, and the path is still rooted because the
    // separator is added back below.
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    const std::string path = folder + "/" + kMappingFileName;
    if (!CanOpen(path)) {
        OLOG("parameters", CLog::kInfo, " No param mapping file : ", path);
        // A missing file is a success that ends here: no instrument macros, no generated families
        // and no name check.
        return true;
    }
    // Slot 0 stands for the host instrument, so mPendingSlots must already have an entry.
    const int32_t instrumentId = mPendingSlots[0].mInstrumentId;
    try {
        // Comes before the main file because LoadFamily passes mDefaultMacros to the loader of
        // instrument params.
        if (IsMultiPartHost(instrumentId))
            LoadInstrumentDefaultMacros(folder);
        const Node* root = nullptr;
        const auto document = OpenMappingFile(path, root);
        if (!LoadMappedParams(root, {}, 0))
            throw CException("Load mapped parameter failed on file : " + path, __FILE__, __LINE__);
        // Runs after the file is read, so the generated families follow the file's own in
        // mFamilies.
        if (!IsMultiPartHost(instrumentId))
            AddMacroFamilies(mPendingSlots[0].mMacroParamIds.size());
        // Comes last, since it inspects the layouts gathered by all the steps above.
        CheckControllerNames();
    } catch (const std::exception& error) {
        // std::stol and std::stoi throw standard exceptions on text that is not a number or does
        // not fit, so a malformed attribute is also logged here and gives false.
        OLOG("parameters", CLog::kError, "[XML] Error on parse mapping file ", path, " : ", error.what());
        return false;
    }
    return true;
}

void ParamMappingMgr::LoadInstrumentDefaultMacros(const std::string& resourcesFolder)
{
    // The file names itself with a single separator: a doubled one names the same file.
    for (uint32_t id = 0; id < kMappingInstrumentCount; ++id) {
        const std::string path = resourcesFolder + "/" + InstrumentCatalogue::GetFullName(id, true) + "/resources/"
                                 + kMappingFileName;
        // An instrument need not have a file, but one that is present and cannot be opened throws
        // and ends the whole load.
        if (!CanOpen(path))
            continue;
        const Node* root = nullptr;
        const auto document = OpenMappingFile(path, root);
        // Takes just the first such child of the root, filed under this instrument's id; other
        // content of the file is ignored.
        ParamMappingInstrumentData::LoadDefaultMappingMacros(root->first_node("defaultmappingmacro"), mDefaultMacros,
                                                             mInstrumentInfos, id);
    }
}

// Entry point for a whole file. The recursion must call the overload with a depth, because coming
// back through here would reset mBlockPasses and defeat the limit on total passes.
bool ParamMappingMgr::LoadMappedParams(const Node* element, const std::string& prefix, int32_t blockIndex)
{
    mBlockPasses = 0;
    return LoadMappedParams(element, prefix, blockIndex, 0);
}

bool ParamMappingMgr::LoadMappedParams(const Node* element, const std::string& prefix, int32_t blockIndex,
                                       int32_t depth)
{
    // The root's children are read at depth 0, so kMaxBlockDepth levels of blocks are accepted and
    // one more throws, which bounds the recursion.
    if (depth > kMaxBlockDepth)
        throw CException("[XML] Mapping : blocks nested deeper than " + std::to_string(kMaxBlockDepth), __FILE__,
                         __LINE__);
    for (const Node* child = element->first_node(); child; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        // Read before the tag is known, so every element at this level needs a name attribute,
        // though it may be empty.
        const std::string name = RequiredText(child, "name");
        // Prefix "Osc" and name "Tune" give "Osc_Tune"; an empty name leaves "Osc", and an empty
        // prefix leaves "Tune".
        const std::string fullName = prefix.empty() ? name : name.empty() ? prefix : prefix + "_" + name;
        const std::string_view tag(child->name(), child->name_size());
        if (tag == "block") {
            // A count of 0 skips the block's content. A block of 10 holding another block of 10
            // adds 10 + 100 = 110 to mBlockPasses.
            const long count = Count(child, "nbblock", kMaxBlockCount);
            for (long k = 0; k < count; ++k) {
                // Nested blocks multiply their counts: the passes of the whole file are bounded.
                if (++mBlockPasses > kMaxBlockPasses)
                    throw CException("[XML] Mapping : blocks repeat more than " + std::to_string(kMaxBlockPasses)
                                         + " times",
                                     __FILE__, __LINE__);
                // "Env" with a count of 3 gives "Env1", "Env2" and "Env3" with block indexes 0 to
                // 2; with a count of 1 it stays "Env".
                const std::string subPrefix = count == 1 ? fullName : fullName + std::to_string(k + 1);
                // Each pass reads the same children again under a new prefix. Params receive the
                // index of their innermost block only.
                if (!LoadMappedParams(child, subPrefix, static_cast<int32_t>(k), depth + 1))
                    return false;
            }
        } else if (tag == "param") {
            if (!LoadFamily(child, fullName, blockIndex))
                return false;
        } else if (tag == "defaultmappingmacro") {
            // Macros found in this walk are filed under the instrument of slot 0.
            ParamMappingInstrumentData::LoadDefaultMappingMacros(child, mDefaultMacros, mInstrumentInfos,
                                                                 static_cast<uint32_t>(mPendingSlots[0].mInstrumentId));
        }
    }
    return true;
}

bool ParamMappingMgr::LoadFamily(const Node* param, const std::string& name, int32_t blockIndex)
{
    const Node* instrument = param->first_node("instrument");
    const Node* slot = param->first_node("slot");
    const Node* dest = param->first_node("dest");
    // Each test adds 0 or 1, so having none of the kinds or mixing two is refused, while several
    // children of one kind count once.
    if ((instrument != nullptr) + (slot != nullptr) + (dest != nullptr) != 1) {
        OLOG("parameters", CLog::kError,
             "mapping file: 'param' node must have either 'instrument' or 'slot' or 'default_param_name' as children");
        return false;
    }
    if (mFamilies.size() >= kMaxFamilies)
        throw CException("[XML] Mapping : more than " + std::to_string(kMaxFamilies) + " families", __FILE__, __LINE__);
    MappingFamily family;
    family.mName = name;
    const auto* defaultMapping = param->first_attribute("default_mapping");
    family.mDefaultMapping = defaultMapping ? xml_tools::GetBoolAttribute(defaultMapping, param->name()) : true;
    const std::string destSlot = RequiredText(param, "dest_slot");
    // "current" is stored as -1, "any" as -2, and a number such as "3" as itself.
    family.mDestSlot = destSlot == "current" ? -1 : destSlot == "any" ? -2 : std::stoi(destSlot, nullptr, 10);
    // Reads prefix_slot0, prefix_slot1 and so on; an absent one leaves an empty prefix.
    for (std::size_t i = 0; i < family.mSlotPrefixes.size(); ++i)
        family.mSlotPrefixes[i] = Text(param, ("prefix_slot" + std::to_string(i)).c_str());

    if (instrument) {
        family.mType = kMappingTypeInstrument;
        // family has been moved from after this, so the pages are filled through the reference to
        // the stored element.
        MappingFamily& added = mFamilies.emplace_back(std::move(family));
        return ParamMappingInstrumentData::LoadInstrumentParams(param, added.mPages, mDefaultMacros, mInstrumentInfos);
    }
    if (slot) {
        family.mType = kMappingTypeSlot;
        return LoadSlotPages(param, mFamilies.emplace_back(std::move(family)));
    }
    family.mType = kMappingTypeDest;
    // Replaces whatever dest_slot gave, although that attribute is still required and must parse.
    family.mDestSlot = -1;
    // Of the three kinds, only this one records which repetition of the block it came from.
    family.mBlockIndex = blockIndex;
    family.mPages.resize(1);
    MappingFamily& added = mFamilies.emplace_back(std::move(family));
    return ParamMappingInstrumentData::LoadDefaultParams(param, added.mPages[0], mInstrumentInfos[0]);
}

// Works in two passes: the first finds the highest id to size the pages once, the second fills
// them.
bool ParamMappingMgr::LoadSlotPages(const Node* param, MappingFamily& family)
{
    long largest = -1;
    for (const Node* slot = param->first_node("slot"); slot; slot = slot->next_sibling("slot"))
        largest = std::max(largest, Count(slot, "id", kMaxSlotPages - 1));
    // Ids 0 and 3 give four pages, with 1 and 2 left empty. The range check in Count caps the
    // total at kMaxSlotPages.
    family.mPages.assign(static_cast<std::size_t>(largest + 1), MappingPage{});
    for (const Node* slot = param->first_node("slot"); slot; slot = slot->next_sibling("slot")) {
        const long id = Count(slot, "id", kMaxSlotPages - 1);
        // The id picks the page, so the order of slots in the file does not matter, and two slots
        // with the same id load into the same page.
        if (!ParamMappingInstrumentData::LoadDefaultParams(slot, family.mPages[static_cast<std::size_t>(id)],
                                                           mInstrumentInfos[0]))
            return false;
    }
    return true;
}

// Adds one family per macro, numbered from 1 in the name but from 0 in the block index: a count of
// 2 gives "Macro1_Mapped" with index 0 and "Macro2_Mapped" with index 1.
void ParamMappingMgr::AddMacroFamilies(std::size_t macroCount)
{
    for (std::size_t n = 1; n <= macroCount; ++n) {
        MappingFamily& family = mFamilies.emplace_back();
        family.mName = "Macro" + std::to_string(n) + "_Mapped";
        family.mType = kMappingTypeDest;
        // The same value LoadFamily stores for "any".
        family.mDestSlot = -2;
        family.mDefaultMapping = false;
        family.mBlockIndex = static_cast<int32_t>(n - 1);
        // One empty page, matching the single page of the dest families read from the file.
        family.mPages.resize(1);
    }
}

// mControllerNames must be filled before LoadConfig runs, or the first layout name found makes the
// load fail.
void ParamMappingMgr::CheckControllerNames() const
{
    std::set<std::string> names;
    for (const auto& macros : mDefaultMacros)
        for (const DefaultMappingMacro& macro : macros)
            CollectLayoutNames(macro.mPage, names);
    for (const MappingFamily& family : mFamilies)
        for (const MappingPage& page : family.mPages)
            CollectLayoutNames(page, names);
    // The set is sorted, so the error names the alphabetically first unknown controller and stops
    // there.
    for (const std::string& name : names)
        if (std::find(mControllerNames.begin(), mControllerNames.end(), name) == mControllerNames.end())
            throw CException("Midi Controller name " + name + " used in mapping.pref.xml not existing in "
                                                              "controllers.pref.xml",
                             __FILE__, __LINE__);
}

} // namespace Ondrel::WrapperLib
