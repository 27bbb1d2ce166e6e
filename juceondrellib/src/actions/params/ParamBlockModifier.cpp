/*
 * Resets, copies, cuts and swaps blocks of parameters, where a zero-based index picks one run of
 * consecutive ids from each declared family. Create turns the XML into families, ignore lists and
 * optional groups, flattens them into one id list and passes it to the constructor, which binds
 * controllers and registers the slots. At run time each slot checks its index with CheckIndex, has
 * ListOf turn it into a list of blocks and a multiplier, and reaches the controllers by id through
 * ControllerOf. Blocks are either evenly spaced from one list or, with two or more groups, listed
 * separately for each index.
 */
#include "ParamBlockModifier.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLAttributeCursor.h"
#include "xml/XMLUtils.h"
#include "ActionAttributes.h"
#include "ParamBlockTemplate.h"
#include "stlutils/utils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;

namespace {

constexpr const char* kTag = "param_block_modifier";
constexpr int kMaxInt = std::numeric_limits<int>::max();

// The exception records the location of this helper, not of the caller, so the text has to
// identify the failing declaration.
[[noreturn]] void Fail(const std::string& text)
{
    throw Ondrel::CException(text, __FILE__, __LINE__);
}

// Looks at the node alone; a predefined style does not supply the attribute.
std::string Required(const rapidxml::xml_node<char>* node, const char* name)
{
    const auto* attribute = node->first_attribute(name);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, kTag);
    return XMLUtils::AttributeValue(*attribute);
}

// Advances start over the sorted list to key; whether key is there.
bool Ignored(const std::vector<uint32_t>& list, std::vector<uint32_t>::const_iterator& start, uint32_t key)
{
    // The cursor moves forward only, so a caller must ask for keys in ascending order and start a
    // new cursor for each walk. Skipping keys between calls is fine.
    while (start != list.end() && *start < key)
        ++start;
    return start != list.end() && *start == key;
}

} // namespace

// What the creation collects before the object exists.
struct ParamBlockModifier::Declaration {
    // Name and shared state are held by reference, so a Declaration must not outlive the call to
    // Create that fills it.
    const std::string& name;
    DeclarativeUI::SShared& shared;
    rapidxml::xml_node<char>* style;
    bool alphabetical;
    int startValue;
    bool hasBlockSize;
    // -1 means that each block covers its own full size; zero or more replaces that count for all
    // blocks, while the spacing stays the block's size.
    int blockSize = -1;
    int maxBlock = 0;
    // Parallel to templates: entry n of both describes the same family, which is how an ignore
    // list finds its block.
    std::vector<Block> blocks{};
    std::vector<std::string> templates{};
    // With two or more entries, the position in this vector is the block index; a single entry is
    // a base list from which the other indices are computed by spacing.
    std::vector<std::vector<Block>> groups{};
};

// Resolves one family from two neighbouring index characters, 'A' and 'B' or the start value and
// its successor: a start value of 1 gives '1' and '2'. The text is kept so that ignore lists can
// refer to the family by it.
void ParamBlockModifier::AddBlock(Declaration& declaration, const std::string& text)
{
    const ParamBlockTemplate::Request request{
        declaration.name,
        declaration.shared,
        kTag,
        __FILE__,
        declaration.alphabetical ? 'A' : static_cast<char>('0' + declaration.startValue),
        declaration.alphabetical ? 'B' : static_cast<char>('0' + declaration.startValue + 1),
        !declaration.hasBlockSize};
    const ParamBlockTemplate::Family family = ParamBlockTemplate::Resolve(request, text);
    declaration.blocks.push_back({family.firstId, family.size, {}, {}});
    declaration.templates.push_back(text);
}

// Collects the ids that a paste (copy) or a swap must leave out for one family. The family must
// already have been added, since it is looked up by text; if two families share a text, the first
// one gets the list.
void ParamBlockModifier::ReadIgnoreList(Declaration& declaration, rapidxml::xml_node<char>* node, bool copy)
{
    DeclarativeUI::SShared& shared = declaration.shared;
    const std::string written = Required(node, "block-start-param");
    const std::string expanded = shared.mSyntaxVersion > 1 ? stlutils::ExpandVariables(written, shared.mStringConstants)
                                                           : shared.ReplaceConstants(written);
    const auto found = std::find(declaration.templates.begin(), declaration.templates.end(), expanded);
    if (found == declaration.templates.end())
        Fail(expanded + " is not a valid param name");
    Block& block = declaration.blocks[static_cast<std::size_t>(found - declaration.templates.begin())];
    std::vector<uint32_t>& list = copy ? block.mCopyIgnore : block.mSwapIgnore;
    // Ignore lists name their parameters with the digit even when the families use letters.
    const char index = static_cast<char>('0' + declaration.startValue);
    for (auto* child = node->first_node("multiple_params"); child != nullptr;
         child = child->next_sibling("multiple_params"))
        list.push_back(ActionAttributes::ParamIdOf(
            declaration.name, shared, ParamBlockTemplate::ExpandWithIndex(shared, Required(child, "param"), index)));
    if (list.empty())
        Fail("No parameters found to add to the list of parameters to ignore");
    // Ignored depends on ascending order. Several elements may append to the same list, so it is
    // sorted after each of them.
    std::sort(list.begin(), list.end());
}

// Builds one list of blocks per group, pairing first-param-block-1 with the first family, -2 with
// the second and so on. A group may name fewer blocks than there are families, but not more.
void ParamBlockModifier::ReadGroupAttributes(Declaration& declaration, rapidxml::xml_node<char>* node)
{
    DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, declaration.shared, "group",
        [&declaration](rapidxml::xml_node<char>* group) {
            std::vector<Block> list;
            for (std::size_t n = 1;; ++n) {
                const std::string text = XMLUtils::GetAttributeString(
                    declaration.shared, "first-param-block-" + std::to_string(n), group, declaration.style, {});
                // The first missing number ends the group: with -1 and -3 present but no -2, just
                // one block is read.
                if (text.empty())
                    break;
                if (n > declaration.blocks.size())
                    Fail(declaration.name + ": group has more first-param-block- attributes than block families");
                const uint32_t first = ActionAttributes::ParamIdOf(declaration.name, declaration.shared, text);
                // The copy keeps the family's size and ignore lists; only the position changes.
                // With a family starting at 10 that ignores 12, a group starting at 40 shifts by
                // 30 and ignores 42. A group placed below the family works too, because the
                // unsigned subtraction and addition wrap around and cancel out.
                Block block = declaration.blocks[n - 1];
                const uint32_t shift = first - block.mFirstParamId;
                for (std::vector<uint32_t>* ignore : {&block.mCopyIgnore, &block.mSwapIgnore})
                    for (uint32_t& id : *ignore)
                        id += shift;
                block.mFirstParamId = first;
                list.push_back(std::move(block));
            }
            declaration.groups.push_back(std::move(list));
        },
        0);
}

// Lists the ids the object has to bind. It must cover the same ids that the slots compute later,
// since ControllerOf finds nothing for an id that was left out.
std::vector<uint32_t> ParamBlockModifier::ParameterList(const Declaration& declaration)
{
    const auto countOf = [&declaration](const Block& block) {
        return declaration.blockSize >= 0 ? static_cast<uint32_t>(declaration.blockSize) : block.mSize;
    };
    std::vector<uint32_t> ids;
    std::size_t total = 0;
    for (const Block& block : declaration.blocks)
        total += static_cast<std::size_t>(countOf(block)) * static_cast<std::size_t>(std::max(declaration.maxBlock, 0));
    ids.reserve(total);
    // Blocks are spaced by their full size even when block-size is smaller. First id 100, size 10,
    // block-size 4 and max-block 2 give 100 to 103 and 110 to 113. Create guarantees that there is
    // at least one list here.
    if (declaration.groups.size() < 2) {
        for (const Block& block : declaration.groups.front())
            for (int i = 0; i < declaration.maxBlock; ++i)
                for (uint32_t j = 0; j < countOf(block); ++j)
                    ids.push_back(block.mFirstParamId + block.mSize * static_cast<uint32_t>(i) + j);
        return ids;
    }
    // Each list holds its own first ids, so max-block plays no part in this layout.
    for (const std::vector<Block>& list : declaration.groups)
        for (const Block& block : list)
            for (uint32_t j = 0; j < countOf(block); ++j)
                ids.push_back(block.mFirstParamId + j);
    return ids;
}

// The order of steps matters: families first, then the ignore lists that refer to them, then the
// groups that copy both, and last the id list built from the result. The caller takes ownership of
// the returned pointer.
ParamBlockModifier* ParamBlockModifier::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    rapidxml::xml_node<char>* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const int startValue =
        XMLUtils::GetAttribute<int>("start-value", node, nullptr, shared.mNumericConstants, 1, kMaxInt);
    const bool alphabetical = ActionAttributes::ReadBool(node, shared, "use-alphabetical-index", false);
    if (startValue < 0)
        Fail(name + ": invalid start value.");
    // Index characters are single digits and AddBlock also needs the next one: 8 gives '8' and
    // '9', while 9 would run past the digits.
    if (!alphabetical && startValue > 8)
        Fail(name + ": can't have a start value greater than 8 (the code needs to be changed).");
    // The node's own attribute wins over the one in the style.
    const rapidxml::xml_attribute<char>* blockSizeAttribute = node->first_attribute("block-size");
    if (blockSizeAttribute == nullptr && style != nullptr)
        blockSizeAttribute = style->first_attribute("block-size");

    Declaration declaration{name, shared, style, alphabetical, startValue, blockSizeAttribute != nullptr};
    // Families from attributes come before those from child elements, so an ignore list can name
    // any of them wherever it stands.
    for (const auto& attribute : XMLUtils::FindAttribute(*node, "block-start-param", std::strlen("block-start-param")))
        for (const std::string& piece : ParamBlockTemplate::Split(XMLUtils::AttributeValue(attribute)))
            AddBlock(declaration, piece);
    // Children are taken in document order, so a block element has to precede the ignore list that
    // names it. Other tags are passed over here; groups are read further down.
    for (auto* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
        const std::string_view tag(child->name(), child->name_size());
        if (tag == "block")
            AddBlock(declaration, Required(child, "block-start-param"));
        else if (tag == "copy_ignore" || tag == "swap_ignore")
            ReadIgnoreList(declaration, child, tag == "copy_ignore");
    }
    if (declaration.blocks.empty())
        Fail(name + ": param_block_modifier needs at least one block-start-param attribute.");
    declaration.maxBlock =
        XMLUtils::GetRequiredAttribute<int>("max-block", node, nullptr, shared.mNumericConstants, kMaxInt, name);
    if (blockSizeAttribute != nullptr) {
        const std::string formula = XMLUtils::AttributeValue(*blockSizeAttribute);
        const double value = ArithmeticExpression(formula).Evaluate(shared.mNumericConstants);
        // Written as a negation so that NaN is refused too, and bounded so that the cast to int is
        // defined. Truncation goes toward zero: 3.9 becomes 3, and -1.5 becomes -1, the full block
        // size.
        if (!(value > -2.0) || value >= static_cast<double>(kMaxInt))
            Fail(name + ": invalid block-size");
        declaration.blockSize = static_cast<int>(std::trunc(value));
    }
    ReadGroupAttributes(declaration, node);
    // Without groups the families themselves form the single base list, so the code after this can
    // rely on a first entry.
    if (declaration.groups.empty())
        declaration.groups.push_back(declaration.blocks);
    // A larger block-size would make a block run into the next one: with size 10 and block-size
    // 12, block 0 would also touch the first two parameters of block 1.
    if (declaration.blockSize >= 0)
        for (const Block& block : declaration.blocks)
            if (block.mSize < static_cast<uint32_t>(declaration.blockSize))
                Fail(name + ": param_block_modifier block-size is greater than the size of the block");

    // Has to be computed before the groups are moved into the object.
    std::vector<uint32_t> ids = ParameterList(declaration);
    auto modifier = std::make_unique<ParamBlockModifier>(name, shared.mGenerator, std::move(ids),
                                                         std::move(declaration.groups));
    // Slot indices count from zero whatever the start value is: max-block 8 allows 0 to 7.
    if (declaration.maxBlock > 0)
        modifier->mMaxIndex = declaration.maxBlock - 1;
    modifier->mBlockSize = declaration.blockSize;
    return modifier.release();
}

// The group count is taken from mGroups because the parameter has been moved from; this needs
// mGroups to be declared ahead of mHasGroups in the class.
ParamBlockModifier::ParamBlockModifier(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                       std::vector<uint32_t> ids, std::vector<std::vector<Block>> groups)
    : IViewControlled(generator, ids, nullptr), mGroups(std::move(groups)), mHasGroups(mGroups.size() >= 2)
{
    this->name = name;
    using Index = std::function<void(int)>;
    using Pair = std::function<void(int, int)>;
    RegisterSlot("ResetBlock", DeclarativeUI::e_void_int, Index([this](int index) { ResetBlock(index); }));
    RegisterSlot("CutPasteBlock", DeclarativeUI::e_void_int_int,
                 Pair([this](int source, int destination) { PasteBlock(source, destination, true); }));
    RegisterSlot("CopyPasteBlock", DeclarativeUI::e_void_int_int,
                 Pair([this](int source, int destination) { PasteBlock(source, destination, false); }));
    RegisterSlot("SwapBlock", DeclarativeUI::e_void_int_int, Pair([this](int left, int right) { SwapBlock(left, right); }));
    // Builds an index of borrowed pointers; the entries keep ownership. Entries without a
    // controller are left out, and the slots skip their ids.
    for (const Entry& entry : GetEntries())
        if (entry.controller)
            mControllers.emplace_back(entry.paramId, entry.controller.get());
    // ControllerOf searches by bisection and needs this order. Stability makes the earliest entry
    // win when an id occurs twice.
    std::stable_sort(mControllers.begin(), mControllers.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

ParamBlockModifier::~ParamBlockModifier()
{
    // The slots' lambdas use members that are destroyed before the base classes, so the
    // connections end while those members still exist.
    EndSlotConnections();
}

// Signals are created when asked for by name. One that was not requested stays null, and Emit
// passes over it.
bool ParamBlockModifier::RegisterSignalImpl(const std::string& name)
{
    std::unique_ptr<Signal>* member = name == "BeforePaste" ? &mBeforePaste
                                      : name == "AfterPaste" ? &mAfterPaste
                                      : name == "BeforeSwap" ? &mBeforeSwap
                                      : name == "AfterSwap"  ? &mAfterSwap
                                                             : nullptr;
    if (member == nullptr)
        return false;
    *member = std::make_unique<Signal>();
    RegisterSignal(name, DeclarativeUI::e_void_void, member->get());
    return true;
}

void ParamBlockModifier::Emit(const std::unique_ptr<Signal>& signal)
{
    if (signal)
        (*signal)();
}

// Guards every slot, because ListOf indexes without a check. With groups both limits apply: for
// max-block 4 and three groups, index 3 is within the range but has no list and is refused.
bool ParamBlockModifier::CheckIndex(int index) const
{
    const bool listed = !mHasGroups || static_cast<std::size_t>(index) < mGroups.size();
    if (index >= 0 && index <= mMaxIndex && listed)
        return true;
    OLOG(kLogCategory, CLog::kError, "Trying to reset slot: ", index, " whereas mMaxIndex=", mMaxIndex);
    return false;
}

// Lets callers use one formula, first id + size * multiplier, for both layouts. Without groups,
// index 3 on a block at 100 of size 10 gives 130; with groups the chosen list already has the
// right start, so the multiplier is 0. The index must have passed CheckIndex.
std::pair<const std::vector<ParamBlockModifier::Block>*, uint32_t> ParamBlockModifier::ListOf(int index) const
{
    if (mHasGroups)
        return {&mGroups[static_cast<std::size_t>(index)], 0u};
    return {&mGroups.front(), static_cast<uint32_t>(index)};
}

// How many parameters of a block are handled, as opposed to mSize, which remains the distance
// between blocks.
uint32_t ParamBlockModifier::Count(const Block& block) const
{
    return mBlockSize == -1 ? block.mSize : static_cast<uint32_t>(mBlockSize);
}

IParameterController* ParamBlockModifier::ControllerOf(uint32_t id) const
{
    const auto found = std::lower_bound(mControllers.begin(), mControllers.end(), id,
                                        [](const auto& entry, uint32_t key) { return entry.first < key; });
    return found != mControllers.end() && found->first == id ? found->second : nullptr;
}

// Leaves a controller that is not resetable as it is; data parameters are emptied, others get
// their default value.
void ParamBlockModifier::Reset(IParameterController& controller)
{
    if (!controller.IsResetable())
        return;
    if (controller.IsDataParam())
        controller.SetData(nullptr, 0, true);
    else
        controller.SetValue(true, controller.GetDefaultValue());
}

// Ignore lists are not consulted and no signal is emitted.
void ParamBlockModifier::ResetBlock(int index)
{
    if (!CheckIndex(index))
        return;
    const auto [list, multiplier] = ListOf(index);
    for (const Block& block : *list) {
        const uint32_t position = block.mFirstParamId + block.mSize * multiplier;
        for (uint32_t j = 0; j < Count(block); ++j)
            if (IParameterController* controller = ControllerOf(position + j))
                Reset(*controller);
    }
}

// Copies parameter by parameter from the source to the same offset in the destination. A cut also
// resets the source, including parameters that were ignored or have no counterpart, and does not
// emit the paste signals.
void ParamBlockModifier::PasteBlock(int inSrcIdx, int inDestIdx, bool cut)
{
    if (!CheckIndex(inSrcIdx) || !CheckIndex(inDestIdx))
        return;
    // A cut onto itself would write the block and then reset it, losing its contents.
    if (inSrcIdx == inDestIdx) {
        OLOG(kLogCategory, CLog::kError, "inSrcIdx: ", inSrcIdx, "must be different than inDestIdx:", inSrcIdx);
        return;
    }
    if (!cut)
        Emit(mBeforePaste);
    const auto [sources, sourceMultiplier] = ListOf(inSrcIdx);
    const auto [destinations, destinationMultiplier] = ListOf(inDestIdx);
    // Lists of different groups can differ in length; blocks are paired by position and the
    // surplus is left alone.
    for (std::size_t k = 0; k < std::min(sources->size(), destinations->size()); ++k) {
        const Block& source = (*sources)[k];
        const Block& destination = (*destinations)[k];
        const uint32_t s = source.mFirstParamId + source.mSize * sourceMultiplier;
        const uint32_t d = destination.mFirstParamId + destination.mSize * destinationMultiplier;
        auto start = source.mCopyIgnore.cbegin();
        for (uint32_t j = 0; j < Count(source); ++j) {
            IParameterController* from = ControllerOf(s + j);
            if (from == nullptr)
                continue;
            // Ignore ids are those of the list's first block, so the key is built from
            // mFirstParamId and not from s. With first id 100, size 10 and 103 ignored, source
            // index 2 starts at 120, and j = 3 skips 123 through key 103.
            if (!Ignored(source.mCopyIgnore, start, source.mFirstParamId + j))
                if (IParameterController* to = ControllerOf(d + j)) {
                    // The source decides how the content is passed, so both blocks need the same
                    // kind of parameter at each offset.
                    if (from->IsDataParam()) {
                        const auto [bytes, size] = from->GetData();
                        to->SetData(bytes, size, true);
                    } else {
                        to->SetValue(true, from->GetValue());
                    }
                }
            // Comes after the copy, as the reset destroys what was to be read.
            if (cut)
                Reset(*from);
        }
    }
    if (!cut)
        Emit(mAfterPaste);
}

// Reads both sides of a block pair completely before writing either, since a direct exchange would
// overwrite one side too early. The ignore list and the count come from the left block.
void ParamBlockModifier::SwapBlock(int inLIdx, int inRIdx)
{
    if (!CheckIndex(inLIdx) || !CheckIndex(inRIdx))
        return;
    if (inLIdx == inRIdx) {
        OLOG(kLogCategory, CLog::kError, "inLIdx: ", inLIdx, "must be different than inRIdx:", inLIdx);
        return;
    }
    Emit(mBeforeSwap);
    const auto [lefts, leftMultiplier] = ListOf(inLIdx);
    const auto [rights, rightMultiplier] = ListOf(inRIdx);
    std::vector<std::pair<IParameterController*, float>> values;
    std::vector<std::pair<IParameterController*, std::vector<char>>> data;
    // Copies the bytes, because both controllers are overwritten afterwards. A null pointer gives
    // an empty buffer and a negative size counts as zero.
    const auto bytesOf = [](const IParameterController& controller) {
        const auto [bytes, size] = controller.GetData();
        const auto* begin = static_cast<const char*>(bytes);
        return begin == nullptr ? std::vector<char>() : std::vector<char>(begin, begin + std::max(size, 0));
    };
    for (std::size_t k = 0; k < std::min(lefts->size(), rights->size()); ++k) {
        const Block& left = (*lefts)[k];
        const Block& right = (*rights)[k];
        const uint32_t l = left.mFirstParamId + left.mSize * leftMultiplier;
        const uint32_t r = right.mFirstParamId + right.mSize * rightMultiplier;
        values.clear();
        // Each swapped parameter adds two entries, one per direction.
        values.reserve(2 * static_cast<std::size_t>(left.mSize));
        data.clear();
        auto start = left.mSwapIgnore.cbegin();
        for (uint32_t j = 0; j < Count(left); ++j) {
            IParameterController* leftController = ControllerOf(l + j);
            IParameterController* rightController = ControllerOf(r + j);
            // A parameter is exchanged only if both sides have a controller. When a missing one
            // skips the Ignored call, the cursor catches up at the next key.
            if (leftController == nullptr || rightController == nullptr ||
                Ignored(left.mSwapIgnore, start, left.mFirstParamId + j))
                continue;
            if (leftController->IsDataParam()) {
                // Each controller is queued with the content of the other.
                data.emplace_back(rightController, bytesOf(*leftController));
                data.emplace_back(leftController, bytesOf(*rightController));
            } else {
                values.emplace_back(rightController, leftController->GetValue());
                values.emplace_back(leftController, rightController->GetValue());
            }
        }
        for (const auto& [controller, value] : values)
            controller->SetValue(false, value);
        // Empty content is passed as null with size 0, the same form Reset uses to clear data.
        for (const auto& [controller, bytes] : data)
            controller->SetData(bytes.empty() ? nullptr : bytes.data(), static_cast<int32_t>(bytes.size()), false);
    }
    Emit(mAfterSwap);
}

} // namespace Ondrel::JuceOndrelLib
