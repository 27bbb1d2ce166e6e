#include "Actions/PolyLimiter.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "VST3/controller/BaseController.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cstdlib>

namespace Ondrel::WrapperLib {
namespace {

using Node = rapidxml::xml_node<char>;
using SShared = JuceOndrelLib::DeclarativeUI::SShared;

bool Has(const Node& node, const std::string& name)
{
    return node.first_attribute(name.c_str()) != nullptr;
}

bool ContainsNoCase(const std::string& text, const std::string& word)
{
    const auto found = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return found != text.end();
}

// Index of a normalised value among count items.
int ItemIndex(float value, size_t count)
{
    if (count == 0)
        return 0;
    const int index = static_cast<int>(static_cast<float>(count) * value);
    return std::clamp(index, 0, static_cast<int>(count) - 1);
}

float IndexToValue(int index, size_t count)
{
    return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
}

// The last index whose entry is at most limit; 0 when none.
int LastIndexAtMost(const std::vector<int>& table, int limit)
{
    int found = 0;
    for (size_t index = 0; index < table.size(); ++index)
        if (table[index] <= limit)
            found = static_cast<int>(index);
    return found;
}

// One limit of a record pair by the single/multi pairing rule: both variants
// give one each, one alone is an error naming the other, neither gives the
// plain attribute to both.
template <class T, class Read>
void ReadPaired(const Node& node, const std::string& base, const std::string& instrument, Read read,
                T& single, T& multi)
{
    const std::string singleName = base + "_single";
    const std::string multiName = base + "_multi";
    const bool hasSingle = Has(node, singleName);
    const bool hasMulti = Has(node, multiName);
    if (hasSingle && hasMulti) {
        single = read(singleName);
        multi = read(multiName);
    } else if (hasSingle || hasMulti) {
        throw CException("PolyLimiter: " + instrument + ": " + (hasSingle ? multiName : singleName) +
                             " required if you have " + (hasSingle ? singleName : multiName),
                         __FILE__, __LINE__);
    } else {
        single = multi = read(base);
    }
}

void ReadInstrument(Node& node, SShared& shared, std::map<int, PolyLimiter::ConfigPair>& configs)
{
    const std::string name = XMLUtils::GetRequiredAttributeString(shared, "name", &node);
    const auto id = static_cast<int>(InstrumentCatalogue::GetIdFromFullName(name));
    if (id == 0)
        throw CException("poly_limiter: Unknown instrument \"" + name + "\".",
                         __FILE__, __LINE__);
    PolyLimiter::ConfigPair& pair = configs[id];
    PolyLimiter::VoiceConfig& single = pair[0];
    const auto text = [&](const char* attribute) {
        return XMLUtils::GetAttributeString(shared, attribute, &node, nullptr, "");
    };
    single.mPolyParam = text("poly_param");
    single.mPolyOnParam = text("poly_on_param");
    single.mUnisonParam = text("unison_param");
    single.mUnisonOnParam = text("unison_on_param");
    single.mOutputPolyParam = text("output_poly_param");
    single.mPolyOnInverted = false;
    if (single.mPolyOnParam.empty()) {
        single.mPolyOnParam = text("poly_off_param");
        single.mPolyOnInverted = !single.mPolyOnParam.empty();
    }
    PolyLimiter::VoiceConfig& multi = pair[1];
    multi.mPolyParam = single.mPolyParam;
    multi.mPolyOnParam = single.mPolyOnParam;
    multi.mUnisonParam = single.mUnisonParam;
    multi.mUnisonOnParam = single.mUnisonOnParam;
    multi.mOutputPolyParam = single.mOutputPolyParam;
    multi.mPolyOnInverted = single.mPolyOnInverted;
    multi.mForcedParams = single.mForcedParams;

    const auto readInt = [&](const std::string& attribute) {
        return XMLUtils::GetAttribute<int>(attribute, &node, nullptr, shared.mNumericConstants, 0, INT_MAX);
    };
    const auto readFloat = [&](const std::string& attribute) {
        return XMLUtils::GetAttribute<float>(attribute, &node, nullptr, shared.mNumericConstants, 0.0f, FLT_MAX);
    };
    ReadPaired<int>(node, "max_voices", name, readInt, single.mMaxVoices, multi.mMaxVoices);
    ReadPaired<int>(node, "budget", name, readInt, single.mBudget, multi.mBudget);
    ReadPaired<float>(node, "max_allowed_cpu", name, readFloat, single.mMaxAllowedCpu, multi.mMaxAllowedCpu);

    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        &node, shared, "param",
        [&](Node* param) {
            single.mForcedParams.emplace_back();
            multi.mForcedParams.emplace_back();
            PolyLimiter::ForcedParam& forcedSingle = single.mForcedParams.back();
            PolyLimiter::ForcedParam& forcedMulti = multi.mForcedParams.back();
            forcedSingle.mName = forcedMulti.mName = XMLUtils::GetRequiredAttributeString(shared, "name", param);
            const auto readScaled = [&](const std::string& attribute) {
                return XMLUtils::GetRequiredAttribute<float>(attribute, param, nullptr, shared.mNumericConstants,
                                                             FLT_MAX, "");
            };
            ReadPaired<float>(*param, "scaled_value", name, readScaled, forcedSingle.mScaledValue,
                              forcedMulti.mScaledValue);
        },
        0);
}

} // namespace

PolyLimiter::PolyLimiter(uint32_t slot, std::map<int, ConfigPair> configs, BaseController* controller)
    : mSlot(slot), mSourceTag(controller->TakeSourceTag()), mController(controller), mConfigs(std::move(configs))
{
}

PolyLimiter::~PolyLimiter()
{
    UnregisterParams();
}

std::unique_ptr<PolyLimiter> PolyLimiter::Create(const rapidxml::xml_node<char>& node, int slot,
                                                 BaseController* controller, SShared& shared)
{
    Node& element = const_cast<Node&>(node);
    const auto limitedSlot = XMLUtils::GetAttribute<unsigned>("slot_id", &element, nullptr, shared.mNumericConstants,
                                                              static_cast<unsigned>(slot), UINT_MAX);
    const std::string display = XMLUtils::GetAttributeString(shared, "poly_display_param", &element, nullptr, "");
    std::map<int, ConfigPair> configs;
    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        &element, shared, "instrument", [&](Node* instrument) { ReadInstrument(*instrument, shared, configs); }, 0);
    auto limiter = std::make_unique<PolyLimiter>(limitedSlot, std::move(configs), controller);
    // The display lives in part 0 whatever part is limited, and is only written.
    limiter->ResolveVoiceParam(0, display, limiter->mDisplayParamId, limiter->mDisplayVoices, false, false);
    return limiter;
}

int PolyLimiter::VoiceCountOfItem(const std::string& name, int processorValue)
{
    int count = processorValue + 1;
    if (ContainsNoCase(name, "mono") || ContainsNoCase(name, "legato"))
        count = 1;
    else if (const auto digit = std::find_if(name.begin(), name.end(),
                                             [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
             digit != name.end())
        count = std::atoi(&*digit);
    return std::max(count, 1);
}

void PolyLimiter::ResolveVoiceParam(uint32_t part, const std::string& name, std::optional<uint32_t>& id,
                                    std::vector<int>& voices, bool mustBeInternal, bool listen)
{
    id.reset();
    voices.clear();
    if (name.empty())
        return;
    const uint32_t found = mController->GetFunParamNameToId(part)(name);
    if (found == ParamIds::kInvalid)
        return;
    if (mustBeInternal && part == 0 && !ParamIds::IsInternal(found))
        throw CException("PolyLimiter must be used with internal parameters only param:" + name, __FILE__, __LINE__);
    const ParameterDescriptor& descriptor = mController->GetParamDescriptor(found);
    const ItemList* items = descriptor.mItemList;
    // A list without items has no voice counts: such a parameter counts as absent.
    if (items == nullptr || items->mItemNames.empty()) {
        OLOG("parameters", CLog::kError, "PolyLimiter : parameter ", name, " in slot ", part, " should be discrete");
        return;
    }
    if (listen)
        mController->GetParamInterface(found, this);
    id = found;
    voices.reserve(items->mItemNames.size());
    for (size_t index = 0; index < items->mItemNames.size(); ++index) {
        const int value = index < items->mItemValues.size() ? items->mItemValues[index] : static_cast<int>(index);
        voices.push_back(VoiceCountOfItem(items->mItemNames[index], value));
    }
}

std::optional<uint32_t> PolyLimiter::ResolveSwitch(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    const uint32_t found = mController->GetFunParamNameToId(mSlot)(name);
    if (found == ParamIds::kInvalid)
        return std::nullopt;
    mController->GetParamInterface(found, this);
    return found;
}

void PolyLimiter::UnregisterParams()
{
    for (std::optional<uint32_t>* id :
         {&mPolyParamId, &mPolyOnParamId, &mUnisonParamId, &mUnisonOnParamId, &mOutputPolyParamId}) {
        if (*id)
            UnregisterFromParam(**id);
        id->reset();
    }
}

void PolyLimiter::ApplyVoiceLimit(int instrumentId, bool multi)
{
    UnregisterParams();
    mCurrentInstrument = instrumentId;
    if (instrumentId == 0)
        return;
    const auto entry = mConfigs.find(instrumentId);
    if (entry != mConfigs.end()) {
        const VoiceConfig& config = entry->second[multi ? 1 : 0];
        try {
            ResolveVoiceParam(mSlot, config.mPolyParam, mPolyParamId, mPolyVoices, true, true);
        } catch (...) {
            UnregisterParams();
            throw;
        }
        ResolveVoiceParam(mSlot, config.mUnisonParam, mUnisonParamId, mUnisonVoices, false, true);
        mPolyOnParamId = ResolveSwitch(config.mPolyOnParam);
        if (mPolyOnParamId)
            mPolyOnInverted = config.mPolyOnInverted;
        mUnisonOnParamId = ResolveSwitch(config.mUnisonOnParam);
        ResolveVoiceParam(mSlot, config.mOutputPolyParam, mOutputPolyParamId, mOutputVoices, false, true);
        mMaxVoices = config.mMaxVoices;
        ApplyForcedParams(config);
        if (config.mBudget > 0)
            WriteReserved("PolyBudget", static_cast<float>(config.mBudget) * 0.001f);
        if (config.mMaxAllowedCpu > 0.0f)
            WriteReserved("PolyMaxAllowedCPU", std::min(std::max(config.mMaxAllowedCpu, 0.0f), 100.0f) * 0.01f);
    }
    if (mPolyParamId) {
        mLastPolyValue.store(-1.0f);
        UpdateVoiceLimit();
        return;
    }
    WriteReserved("PolyLimiter", static_cast<float>(mMaxVoices) / 512.0f);
    mLastPolyValue.store(static_cast<float>(mMaxVoices));
    if (!mOutputPolyParamId)
        UpdateDisplay(mMaxVoices);
}

void PolyLimiter::ApplyForcedParams(const VoiceConfig& config)
{
    const auto nameToId = mController->GetFunParamNameToId(mSlot);
    for (const ForcedParam& forced : config.mForcedParams) {
        const uint32_t id = nameToId(forced.mName);
        if (id == ParamIds::kInvalid)
            continue;
        const ParameterDescriptor& descriptor = mController->GetParamDescriptor(id);
        const size_t items = descriptor.mItemList != nullptr ? descriptor.mItemList->mItemNames.size() : 0;
        const float value = items > 0 ? (items > 1 ? std::trunc(forced.mScaledValue) / static_cast<float>(items - 1)
                                                   : 0.0f)
                                      : descriptor.mMapping.ValueToPosition(forced.mScaledValue);
        // An index beyond the list, or a negative one, stays within the parameter's range.
        Write(id, std::clamp(value, 0.0f, 1.0f));
    }
}

void PolyLimiter::WriteReserved(const char* name, float value)
{
    const int index = ReservedParamIds::InternalIndex(name);
    if (index < 0)
        return;
    const uint64_t id = mController->GetReservedInternalParamId(index, static_cast<int>(mSlot));
    // A limit beyond what the parameter spans is written as its top.
    if (OptionalParamId::IsFound(id))
        Write(static_cast<uint32_t>(OptionalParamId::IdOf(id)), std::clamp(value, 0.0f, 1.0f));
}

float PolyLimiter::CurrentValue(uint32_t id) const
{
    const ParamInterface* parameter = mController->FindParamInterface(id);
    return parameter != nullptr ? parameter->GetValue().GetFloat() : 0.0f;
}

void PolyLimiter::Write(uint32_t id, float value)
{
    ParamValue written = ParamValue::FromFloat(value);
    mController->SetParamValue(mSourceTag, id, written);
}

void PolyLimiter::Resend(uint32_t id)
{
    Write(id, CurrentValue(id));
}

void PolyLimiter::UpdateVoiceLimit()
{
    if (!mPolyParamId)
        return;
    const float poly = CurrentValue(*mPolyParamId);
    const size_t polyCount = mPolyVoices.size();
    int polyVoices = mPolyVoices[static_cast<size_t>(ItemIndex(poly, polyCount))];

    bool unisonOn = true;
    if (mUnisonOnParamId)
        unisonOn = CurrentValue(*mUnisonOnParamId) >= 0.5f;

    int unisonVoices = 1;
    if (mUnisonParamId) {
        const float previousOn = mLastUnisonOnValue.load();
        const float previousUnison = mLastUnisonValue.load();
        float unisonOnValue = unisonOn ? 1.0f : 0.0f;
        const float unison = CurrentValue(*mUnisonParamId);
        float unisonValue = unison;
        if (unisonOn) {
            const size_t unisonCount = mUnisonVoices.size();
            unisonVoices = mUnisonVoices[static_cast<size_t>(ItemIndex(unison, unisonCount))];
            if (mMaxVoices > 0 && unisonVoices > mMaxVoices) {
                if (mUnisonVoices.front() > mMaxVoices && mUnisonOnParamId) {
                    unisonOnValue = 0.0f;
                    unisonVoices = 1;
                } else {
                    unisonValue = IndexToValue(LastIndexAtMost(mUnisonVoices, mMaxVoices), unisonCount);
                }
            }
        }
        mLastUnisonOnValue.store(unisonOnValue);
        mLastUnisonValue.store(unisonValue);
        if (unisonValue != previousUnison)
            Resend(*mUnisonParamId);
        if (mUnisonOnParamId && unisonOnValue != previousOn)
            Resend(*mUnisonOnParamId);
    }

    const float previousPoly = mLastPolyValue.load();
    float newPoly = poly;
    if (mMaxVoices > 0 && unisonVoices < mMaxVoices) {
        const int fitting = mMaxVoices / unisonVoices;
        if (polyVoices > fitting) {
            const int index = fitting >= 2 ? LastIndexAtMost(mPolyVoices, fitting) : 0;
            newPoly = IndexToValue(index, polyCount);
            polyVoices = mPolyVoices[static_cast<size_t>(index)];
        }
    } else if (mMaxVoices > 0 && polyVoices >= 2) {
        newPoly = 0.0f;
        polyVoices = mPolyVoices.front();
    }
    mLastPolyValue.store(newPoly);
    if (newPoly != previousPoly)
        Resend(*mPolyParamId);
    if (!mOutputPolyParamId)
        UpdateDisplay(polyVoices);
}

void PolyLimiter::UpdateDisplay(int voices)
{
    if (!mDisplayParamId)
        return;
    if (mPolyOnParamId) {
        const bool switchOn = CurrentValue(*mPolyOnParamId) >= 0.5f;
        if (switchOn == mPolyOnInverted)
            voices = 1;
    }
    const float value = IndexToValue(LastIndexAtMost(mDisplayVoices, voices), mDisplayVoices.size());
    if (value != CurrentValue(*mDisplayParamId))
        Write(*mDisplayParamId, value);
}

void PolyLimiter::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source)
{
    if (source == static_cast<uint32_t>(mSourceTag))
        return;
    if (mOutputPolyParamId && id == *mOutputPolyParamId) {
        const size_t count = mOutputVoices.size();
        UpdateDisplay(mOutputVoices[static_cast<size_t>(ItemIndex(value.GetFloat(), count))]);
        return;
    }
    UpdateVoiceLimit();
}

std::optional<float> PolyLimiter::GetOverriddenValue(uint32_t id) const
{
    if (mPolyParamId && id == *mPolyParamId)
        return mLastPolyValue.load();
    if (mUnisonParamId && id == *mUnisonParamId)
        return mLastUnisonValue.load();
    if (mUnisonOnParamId && id == *mUnisonOnParamId)
        return mLastUnisonOnValue.load();
    return std::nullopt;
}

std::vector<std::pair<uint32_t, float>> PolyLimiter::GetOverriddenValues() const
{
    std::vector<std::pair<uint32_t, float>> values;
    if (mPolyParamId)
        values.emplace_back(*mPolyParamId, mLastPolyValue.load());
    if (mUnisonParamId)
        values.emplace_back(*mUnisonParamId, mLastUnisonValue.load());
    if (mUnisonOnParamId)
        values.emplace_back(*mUnisonOnParamId, mLastUnisonOnValue.load());
    return values;
}

} // namespace Ondrel::WrapperLib
