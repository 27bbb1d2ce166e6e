#include "Actions/ParamSplitter.h"

#include "Actions/SelectedItemIndex.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "Utils/XMLTextAttributes.h"
#include "VST3/controller/BaseController.h"
#include "xml/XMLUtils.h"

#include <algorithm>
#include <unordered_map>

namespace Ondrel::WrapperLib {
namespace {

using Node = rapidxml::xml_node<char>;

constexpr size_t kMaxPatternLength = 32;

size_t ItemCount(const ParameterDescriptor& descriptor)
{
    return descriptor.mItemList != nullptr ? descriptor.mItemList->mItemNames.size() : 0;
}

uint64_t Width(const ParamSplitter::BitField& field)
{
    return field.mEndBit - field.mLowBit;
}

uint64_t LowMask(uint64_t width)
{
    return width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
}

// The item index a value chooses among the parameter's items.
uint32_t IndexOf(const ParamValue& value, const ParameterDescriptor& descriptor)
{
    return static_cast<uint32_t>(SelectedItemIndex(value.GetFloat(), ItemCount(descriptor)));
}

// i / (count − 1), 0 for a single item.
float ItemValue(uint64_t item, size_t count)
{
    return count <= 1 ? 0.0f : static_cast<float>(item) / static_cast<float>(count - 1);
}

void CheckMerge(const ParamSplitter::Case& merged, const ParameterDescriptor& target)
{
    if (merged.mVariables.size() != 1)
        throw CException("Only 1 variable is allowed when using the `merge` attribute", "operator()", __LINE__);
    if (target.mItemList == nullptr)
        throw CException("Parameter declared with attribute `merge` are required to be discrete: `" + target.mName +
                             "`",
                         "operator()", __LINE__);
    const uint64_t width = Width(merged.mVariables.begin()->second);
    if (width < 64 && (uint64_t{1} << width) < ItemCount(target))
        throw CException("The value does not fit in the bit pattern", "operator()", __LINE__);
}

} // namespace

ParamSplitter::ParamSplitter(uint32_t sourceParamId, std::vector<Case> cases, BaseController* controller)
    : mSourceParamId(sourceParamId), mCases(std::move(cases)), mController(controller),
      mSourceTag(static_cast<uint32_t>(controller->TakeSourceTag()))
{
    mController->GetParamInterface(mSourceParamId, this);
    for (const Case& merged : mCases)
        if (merged.mMerge)
            mController->GetParamInterface(merged.mParamId, this);
}

std::unique_ptr<ParamSplitter> ParamSplitter::Create(const rapidxml::xml_node<char>& node,
                                                     const ParamNameToId& nameToId, BaseController* controller,
                                                     JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    const uint32_t source = nameToId(XMLUtils::GetRequiredAttributeString(shared, "param", &node));
    if (source == ParamIds::kInvalid)
        throw CException("[param_splitter] source param not found", "Create", __LINE__);
    const ParameterDescriptor& descriptor = controller->GetParamDescriptor(source);
    if (descriptor.mItemList == nullptr)
        throw CException("[param_splitter] source param must be discrete: " + descriptor.mName, "Create", __LINE__);
    std::vector<Case> cases;
    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        const_cast<Node*>(&node), shared, "",
        [&](Node* child) {
            const std::string tag(child->name(), child->name_size());
            if (tag != "case")
                throw CException("[param_splitter] unknown node '" + tag + "'", "operator()", __LINE__);
            Case read;
            static_cast<BitPattern&>(read) =
                ParseBitPattern(XMLUtils::GetRequiredAttributeString(shared, "bit_pattern", child));
            const std::string target = XMLUtils::GetRequiredAttributeString(shared, "param", child);
            read.mParamId = nameToId(target);
            if (read.mParamId == ParamIds::kInvalid)
                OLOG("description", CLog::kWarning, "[param_splitter] case param not found: ", target);
            read.mValue = XMLUtils::GetRequiredAttributeString(shared, "value", child);
            read.mMerge = XMLUtils::GetOptionalBoolAttribute("merge", child, nullptr, shared.mNumericConstants)
                              .value_or(false);
            if (read.mMerge)
                CheckMerge(read, controller->GetParamDescriptor(read.mParamId));
            cases.push_back(std::move(read));
        },
        0);
    return std::make_unique<ParamSplitter>(source, std::move(cases), controller);
}

ParamSplitter::BitPattern ParamSplitter::ParseBitPattern(const std::string& pattern)
{
    if (pattern.size() > kMaxPatternLength)
        throw CException("[param_splitter] bit_pattern is too long: " + pattern, "ParseBitPattern", __LINE__);
    BitPattern parsed;
    for (size_t position = 0; position < pattern.size(); ++position) {
        const uint64_t bit = pattern.size() - 1 - position;
        const char character = pattern[position];
        const uint32_t mask = uint32_t{1} << bit;
        if (character == '1') {
            parsed.mValueBits |= mask;
            parsed.mMaskBits |= mask;
        } else if (character == '0') {
            parsed.mMaskBits |= mask;
        } else if (character != '?') {
            auto [field, created] = parsed.mVariables.try_emplace(character, BitField{bit, bit + 1});
            if (created)
                continue;
            if (bit + 1 != field->second.mLowBit)
                throw CException(std::string("[param_splitter] pattern for variable ") + character +
                                     " is not continguous: " + pattern,
                                 "ParseBitPattern", __LINE__);
            field->second.mLowBit = bit;
        }
    }
    return parsed;
}

void ParamSplitter::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source)
{
    if (source == static_cast<uint32_t>(BaseController::kSourceDisplayOnly) || source == mSourceTag || mBusy)
        return;
    if (id == mSourceParamId) {
        Split(value);
        return;
    }
    // Restored values and the hardware's are not merged back.
    if (source == static_cast<uint32_t>(BaseController::kSourceLockedRestore) ||
        source == static_cast<uint32_t>(BaseController::kSourceMidi))
        return;
    const auto merged =
        std::find_if(mCases.begin(), mCases.end(), [&](const Case& entry) { return entry.mParamId == id; });
    if (merged != mCases.end())
        Merge(*merged, value);
}

void ParamSplitter::Split(const ParamValue& value)
{
    const uint32_t index = IndexOf(value, mController->GetParamDescriptor(mSourceParamId));
    const auto selected = std::find_if(mCases.begin(), mCases.end(), [&](const Case& entry) {
        return (index & entry.mMaskBits) == entry.mValueBits;
    });
    float target = 0.0f;
    if (selected != mCases.end() && selected->mParamId != ParamIds::kInvalid &&
        TargetValue(*selected, index, target))
        Write(selected->mParamId, target);
}

bool ParamSplitter::TargetValue(const Case& selected, uint32_t index, float& target) const
{
    if (selected.mValue == "INV") {
        target = 1.0f - mController->GetParamNormalizedValue(selected.mParamId);
        return true;
    }
    std::unordered_map<std::string, double> fields;
    for (const auto& [name, field] : selected.mVariables)
        fields[std::string("_") + name + "_"] =
            static_cast<double>((static_cast<uint64_t>(index) >> field.mLowBit) & LowMask(Width(field)));
    double result = 0.0;
    try {
        result = ArithmeticExpression(selected.mValue).Evaluate(fields);
    } catch (const std::exception& error) {
        OLOG("parameters", CLog::kError, "[param_splitter] invalid value: ", selected.mValue, " : ", error.what());
        return false;
    }
    const ParameterDescriptor& descriptor = mController->GetParamDescriptor(selected.mParamId);
    if (descriptor.mItemList != nullptr && ItemCount(descriptor) > 0)
        result = ItemValue(static_cast<uint64_t>(std::max(0.0, result)), ItemCount(descriptor));
    target = static_cast<float>(std::clamp(result, 0.0, 1.0));
    return true;
}

void ParamSplitter::Merge(const Case& merged, const ParamValue& value)
{
    const uint64_t item = IndexOf(value, mController->GetParamDescriptor(merged.mParamId));
    uint64_t word = merged.mValueBits;
    for (const auto& [name, field] : merged.mVariables) {
        const uint64_t mask = LowMask(Width(field)) << field.mLowBit;
        word = (word & ~mask) | ((item << field.mLowBit) & mask);
    }
    mBusy = true;
    Write(mSourceParamId, ItemValue(word, ItemCount(mController->GetParamDescriptor(mSourceParamId))));
    mBusy = false;
}

void ParamSplitter::Write(uint32_t id, float value)
{
    ParamValue written = ParamValue::FromFloat(value);
    mController->SetParamValue(static_cast<int32_t>(mSourceTag), id, written);
}

} // namespace Ondrel::WrapperLib
