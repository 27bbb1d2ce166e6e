// The controller's value readers beyond the normalised float: the changed mark,
// the raw bytes of internal parameters, the host-visible parameter's record,
// the busy query and the MPE settings mirror.
#include "VST3/controller/BaseController.h"

#include "Params/ParamIds.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/ControllerLog.h"

#include <algorithm>

namespace Ondrel::WrapperLib {
namespace {

// commonIds indices of the MPE parameters.
constexpr int kMpeEnabled = 44;
constexpr int kMpeGlobalChannel = 45;
constexpr int kMpeNoteChannels = 46;
constexpr int kMpeSlideController = 47;

constexpr const char* kAaxWrapperHostName = "Ondrel AAX Wrapper";

// n = trunc(value x scale), clamped to 0..highest.
int32_t ScaledIndex(float value, float scale, int32_t highest)
{
    // The cast drops the fraction before the clamp: with scale 120 and highest 119, 0.5 gives 60,
    // while 1.0 gives 120 and is held at 119. Negative values end at 0.
    return std::clamp(static_cast<int32_t>(value * scale), 0, highest);
}

} // namespace

int BaseController::GetCurrentSlotTable() const
{
    return LookupSlotTable();
}

// Answers null, without logging, for the invalid id, a part out of range, an id with no parameter,
// and a parameter that is no BaseParameter. Callers must test the result.
BaseParameter* BaseController::FindCurrentParameter(uint32_t id)
{
    const uint32_t part = ParamIds::GetPart(id);
    if (id == ParamIds::kInvalid || part >= static_cast<uint32_t>(kSlotCount))
        return nullptr;
    SlotData slotData = MakeSlotData(LookupSlotTable(), static_cast<int>(part));
    return dynamic_cast<BaseParameter*>(GetParamFromId(slotData, id));
}

// A missing parameter answers -1 and leaves changed as the caller set it.
float BaseController::GetParamFloatValueAndChangedMark(uint32_t id, bool& changed)
{
    const BaseParameter* parameter = FindCurrentParameter(id);
    if (parameter == nullptr)
        return -1.0f;
    changed = parameter->HasChanged();
    return parameter->GetValue().GetFloat(); // data logs and answers 0
}

void BaseController::GetInternalParamData(uint32_t id, int& size, const void*& data)
{
    bool changed = false;
    GetInternalParamDataAndChangedMark(id, size, data, changed);
}

// Returns the changed mark, not whether the parameter was found: an unchanged parameter answers
// false with data and size filled in. Callers that need to know whether it exists must look at
// data and size, which are cleared first.
bool BaseController::GetInternalParamDataAndChangedMark(uint32_t id, int& size, const void*& data, bool& changed)
{
    size = 0;
    data = nullptr;
    changed = false;
    const uint32_t part = ParamIds::GetPart(id);
    if (id == ParamIds::kInvalid || part >= static_cast<uint32_t>(kSlotCount))
        return false;
    // The internal list is indexed whether or not the id carries the internal bit.
    const auto& internal = mSlotTables[static_cast<size_t>(LookupSlotTable())][part].mInternalParameters;
    const uint32_t index = ParamIds::GetIndex(id);
    if (index >= internal.size())
        return false;
    const InternalParam& parameter = internal[index];
    // The bytes are not copied: the caller gets the pointer that the parameter's value hands out
    // and does not own it.
    data = parameter.GetValue().GetData();
    size = static_cast<int>(parameter.GetValue().GetSize());
    changed = parameter.HasChanged();
    return changed;
}

// Internal ids are refused, and the three outputs are written only when the answer is true.
bool BaseController::GetVstParamInfo(uint32_t id, uint8_t& flags, int64_t& itemCount, std::string& name)
{
    if (ParamIds::IsInternal(id))
        return false;
    const BaseParameter* parameter = FindCurrentParameter(id);
    if (parameter == nullptr)
        return false;
    flags = parameter->GetFlags();
    itemCount = static_cast<int64_t>(parameter->GetItemCount());
    name = parameter->GetName();
    return true;
}

// While this holds, the setter marks neither the preset nor the host's project as modified, so a
// new kind of loading that should not count as an edit has to be reported here.
bool BaseController::IsBusy() const
{
    for (const SlotRecord& slot : mSlotTables[0])
        if (slot.mGuiLoading)
            return true;
    return mBindingParameters || IsStateBeingApplied();
}

int32_t BaseController::GetLoadRequestId() const
{
    return mPresetManager ? mPresetManager->GetLoadRequestId() : 0;
}

bool BaseController::IsAaxWrapper() const
{
    return mHostName == kAaxWrapperHostName;
}

// True means that the id is one of the four MPE parameters and its mirrored setting really
// changed; an equal value or another id answers false.
bool BaseController::UpdateMpeSetting(uint32_t id)
{
    const auto matches = [this, id](int index) {
        // The word carries a found mark beside the id, so the mark is tested before the id is
        // compared.
        const uint64_t word = GetCommonParamId(index, 0);
        return OptionalParamId::IsFound(word) && static_cast<uint32_t>(OptionalParamId::IdOf(word)) == id;
    };
    const auto floatValue = [this, id] {
        const BaseParameter* parameter = FindCurrentParameter(id);
        // A missing parameter counts as 0, which gives MPE off, global channel 0 and one note
        // channel.
        return parameter != nullptr ? parameter->GetValue().GetFloat() : 0.0f;
    };
    const auto store = [](auto& setting, auto value) {
        if (setting == value)
            return false;
        setting = value;
        return true;
    };
    if (matches(kMpeEnabled))
        return store(mMpeEnabled, floatValue() >= 0.5f);
    // Only two channels are possible, the first or the last, counted from 0. Exactly 0.5 still
    // gives 0, although the same value switches kMpeEnabled on.
    if (matches(kMpeGlobalChannel))
        return store(mMpeGlobalChannel, floatValue() <= 0.5f ? 0 : 15);
    if (matches(kMpeSlideController))
        return store(mMpeSlideController, ScaledIndex(GetParamNormalizedValue(id), 120.0f, 119));
    // The result runs from 1 to 15: 0.5 x 15 = 7.5 is cut to 7 and becomes 8, while 1.0 gives 15,
    // is held at 14 and becomes 15.
    if (matches(kMpeNoteChannels))
        return store(mMpeNoteChannelCount, ScaledIndex(floatValue(), 15.0f, 14) + 1);
    return false;
}

} // namespace Ondrel::WrapperLib
