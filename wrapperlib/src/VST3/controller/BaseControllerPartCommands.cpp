// Part commands of the hardware controllers (transposition, MIDI channel and key
// range of parts 1 and 2, the part button, the slot-transfer switches), the
// delayed port release and the screen-reader announcements.
#include "BaseController.h"

#include "Midi/OutputHWManager.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "VST3/editor/ControllerEditorState.h"
#include "VST3/parameters/ReservedParamIds.h"
#include "Utils/MessageLoopTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Ondrel::WrapperLib {

namespace {

constexpr int kReleaseDelayMs = 50;

// The item a value stands for (values spread evenly over the items).
int ItemIndexOf(float value, size_t itemCount)
{
    if (itemCount < 2)
        return 0;
    const auto last = static_cast<int>(itemCount - 1);
    return std::clamp(static_cast<int>(std::lround(value * static_cast<float>(last))), 0, last);
}

size_t ItemCountOf(const ParameterDescriptor& descriptor)
{
    return descriptor.mItemList != nullptr ? descriptor.mItemList->mItemNames.size() : 0;
}

} // namespace

void BaseController::ReleaseMidiControllerLater()
{
    JuceOndrelLib::MessageLoopTimer::callAfterDelay(
        kReleaseDelayMs, WhileAlive([](BaseController& controller) { controller.ReleaseMidiControllerPort(); }));
}

void BaseController::AnnounceForAccessibility(const std::string& text)
{
    if (!IsAccessibilityEnabled())
        return;
    juce::AccessibilityHandler::postAnnouncement(text, juce::AccessibilityHandler::AnnouncementPriority::medium);
    Editor().announcements.push_back(text);
}

const std::vector<std::string>& BaseController::GetAccessibilityAnnouncements() const
{
    return Editor().announcements;
}

bool BaseController::IsChangedFromHardware() const
{
    return Editor().changedFromHardware;
}

void BaseController::StepPartTranspose(int part, int delta, bool transpose)
{
    if (part != 1 && part != 2)
        return;
    Editor().changedFromHardware = true;
    // The part button held for this edit selects no part when it is released.
    mParamMappingMgr.SetHwPartEdited();
    const std::string name = "Slot" + std::to_string(part) + (transpose ? "_Transpose" : "_TransposeOctave");
    const uint32_t id = GetFunParamNameToId(0)(name);
    if (id == ParamIds::kInvalid)
        return;
    NudgeParamValue(id, EncoderDelta{delta, 0.0f});
    // The descriptor of the id's part; a part beyond the slots is reported and gets the default one.
    const ParameterDescriptor* found = FindPartDescriptor(id);
    const ParameterDescriptor& descriptor = found != nullptr ? *found : DescriptorOfId(ParamIds::kInvalid);
    std::string text;
    if (const size_t items = ItemCountOf(descriptor); items > 0)
        text = descriptor.mItemList->mItemNames[static_cast<size_t>(ItemIndexOf(GetParamNormalizedValue(id), items))];
    if (mOutputHWManager)
        mOutputHWManager->DisplayPartTranspose(part, text, transpose, delta);
    AnnounceForAccessibility(std::string(transpose ? "Transpose" : "Octave") + " Part " + std::to_string(part) + " "
                             + text);
}

int BaseController::StepSlotParamItems(uint32_t id, int steps)
{
    const size_t items = ItemCountOf(DescriptorOfId(id));
    const int last = items > 0 ? static_cast<int>(items) - 1 : 0;
    const int index = std::clamp(ItemIndexOf(GetParamNormalizedValue(id), items) + steps, 0, last);
    ParamValue value = ParamValue::FromFloat(last > 0 ? static_cast<float>(index) / static_cast<float>(last) : 0.0f);
    SetParamValue(kSourceController, id, value);
    return index;
}

void BaseController::StepPartMidiChannel(int part, int steps)
{
    if (part != 1 && part != 2)
        return;
    Editor().changedFromHardware = true;
    // The part button held for this edit selects no part when it is released.
    mParamMappingMgr.SetHwPartEdited();
    const uint32_t id = GetFunParamNameToId(0)("Slot" + std::to_string(part) + "_MidiChannel");
    if (id == ParamIds::kInvalid)
        return;
    StepSlotParamItems(id, steps);
    if (mOutputHWManager)
        mOutputHWManager->DisplayPartMidiChannel(part);
}

void BaseController::StepPartKeyRange(int steps)
{
    if (!mOutputHWManager)
        return;
    Editor().changedFromHardware = true;
    // The part button held for this edit selects no part when it is released.
    mParamMappingMgr.SetHwPartEdited();
    static const char* const kBounds[] = {"Slot1_LowNote", "Slot1_HighNote", "Slot2_LowNote", "Slot2_HighNote"};
    const int field = mOutputHWManager->GetHeldRangeBound();
    if (field < 0 || field >= static_cast<int>(std::size(kBounds)))
        return;
    const uint32_t id = GetFunParamNameToId(0)(kBounds[field]);
    if (id == ParamIds::kInvalid)
        return;
    StepSlotParamItems(id, steps);
    mOutputHWManager->RedisplayPartRanges();
}

void BaseController::SelectNextPart()
{
    static const int kPartButton = ReservedParamIds::CommonIndex("MapControllerTab");
    const uint64_t button = GetCommonParamId(kPartButton, 0);
    if (!mPresetManager || !OptionalParamId::IsFound(button))
        return;
    const int current = mPresetManager->GetCurrentPartIndex();
    const int next = (current + 1) % kSlotCount;
    const PresetData& preset = mPresetManager->GetCurrentPreset();
    // This controller's screens follow: part control for a part, preset browsing for the whole preset.
    // A part record's flag is its first flag byte.
    const bool partsFlagged = preset.slots.empty() || preset.slots.front().flagA != 0;
    if (partsFlagged && mOutputHWManager)
        mOutputHWManager->FollowControlledPart(next);
    if (!PresetData::IsMultiOfTwoParts(preset.id)) {
        mParamMappingMgr.ProcessHwSelectSlotEvent(current, next);
        return;
    }
    PresetBrowserController& browser = RequireBrowserController();
    if (browser.QueryHardwarePart(current) != 0)
        return;
    browser.SwitchHardwarePart(next);
    ParamValue value = ParamValue::FromFloat(static_cast<float>(next) / static_cast<float>(kSlotCount));
    SetParamValue(kSourceController, static_cast<uint32_t>(OptionalParamId::IdOf(button)), value);
}

void BaseController::ToggleSlotTransferParam(SlotTransferRequest& request)
{
    const uint32_t id =
        GetFunParamNameToId(0)("SlotTransfer" + std::to_string(request.slot) + "_" + request.slotName);
    if (id == ParamIds::kInvalid)
        return;
    std::vector<std::string>& handled = Editor().handledTransferKeys;
    if (std::find(handled.begin(), handled.end(), request.key) != handled.end())
        return;
    handled.push_back(request.key);
    Editor().changedFromHardware = true;
    request.value = std::clamp(1.0f - GetParamNormalizedValue(id), 0.0f, 1.0f);
    ParamValue value = ParamValue::FromFloat(request.value);
    SetParamValue(kSourceController, id, value);
    request.done = true;
}

void BaseController::ClearSlotTransferKeys()
{
    Editor().handledTransferKeys.clear();
}

} // namespace Ondrel::WrapperLib
