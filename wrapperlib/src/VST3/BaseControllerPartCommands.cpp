// Part commands of the hardware controllers (transposition and MIDI channel of
// parts 1 and 2), the delayed port release and the screen-reader announcements.
#include "VST3/BaseController.h"

#include "Midi/OutputHWManager.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "VST3/ControllerEditorState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

namespace Ondrel::WrapperLib {

namespace {

// Delay in milliseconds before the MIDI controller port is released.
constexpr int kReleaseDelayMs = 50;

// The item a value stands for (values spread evenly over the items).
int ItemIndexOf(float value, size_t itemCount)
{
    // Also keeps itemCount - 1 from wrapping around when the list is empty.
    if (itemCount < 2)
        return 0;
    const auto last = static_cast<int>(itemCount - 1);
    // Rounds to the nearest item: with 5 items, last is 4, so 0.6 gives 2.4 and item 2. The clamp
    // keeps a value outside 0 to 1 on the first or last item.
    return std::clamp(static_cast<int>(std::lround(value * static_cast<float>(last))), 0, last);
}

size_t ItemCountOf(const ParameterDescriptor& descriptor)
{
    return descriptor.mItemList != nullptr ? descriptor.mItemList->mItemNames.size() : 0;
}

} // namespace

void BaseController::ReleaseMidiControllerLater()
{
    // Returns at once; the port is released from a JUCE timer callback 50 ms later. The callback
    // takes the controller as its argument instead of capturing this, because the controller may
    // be gone by then.
    juce::Timer::callAfterDelay(kReleaseDelayMs,
                                WhileAlive([](BaseController& controller) { controller.ReleaseMidiControllerPort(); }));
}

void BaseController::AnnounceForAccessibility(const std::string& text)
{
    // With accessibility off the text is neither posted nor recorded.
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

// Moves the transposition of part 1 or 2 by delta, in the parameter picked by transpose, then
// shows and announces the item reached. Other part numbers are ignored.
void BaseController::StepPartTranspose(int part, int delta, bool transpose)
{
    if (part != 1 && part != 2)
        return;
    // Set before the name is looked up, so the mark stays even when no parameter answers to the
    // name.
    Editor().changedFromHardware = true;
    const std::string name = "Slot" + std::to_string(part) + (transpose ? "_Transpose" : "_TransposeOctave");
    const uint32_t id = GetFunParamNameToId(0)(name);
    if (id == ParamIds::kInvalid)
        return;
    // Must come before the text is built: the item name below is read from the value this nudge
    // leaves behind.
    NudgeParamValue(id, EncoderDelta{delta, 0.0f});
    // The descriptor of the id's part; a part beyond the slots is reported and gets the default one.
    const ParameterDescriptor* found = FindDescriptorForUpdate(id);
    const ParameterDescriptor& descriptor = found != nullptr ? *found : DescriptorOfId(ParamIds::kInvalid);
    std::string text;
    // Stays empty for a parameter without an item list; the display call and the announcement
    // still go out.
    if (const size_t items = ItemCountOf(descriptor); items > 0)
        text = descriptor.mItemList->mItemNames[static_cast<size_t>(ItemIndexOf(GetParamNormalizedValue(id), items))];
    if (mOutputHWManager)
        mOutputHWManager->ShowPartTranspose(part, text, transpose, delta);
    AnnounceForAccessibility(std::string(transpose ? "Transpose" : "Octave") + " Part " + std::to_string(part) + " "
                             + text);
}

// Moves the part's MIDI channel by whole items and stores the result as a normalized value, the
// reverse of ItemIndexOf.
void BaseController::StepPartMidiChannel(int part, int steps)
{
    if (part != 1 && part != 2)
        return;
    Editor().changedFromHardware = true;
    const uint32_t id = GetFunParamNameToId(0)("Slot" + std::to_string(part) + "_MidiChannel");
    if (id == ParamIds::kInvalid)
        return;
    const ParameterDescriptor& descriptor = DescriptorOfId(id);
    const size_t items = ItemCountOf(descriptor);
    const int last = items > 0 ? static_cast<int>(items) - 1 : 0;
    // Steps past either end stop there and do not wrap. With 17 items, 0.25 is item 4; two steps
    // lead to item 6, stored below as 6/16 = 0.375.
    const int index = std::clamp(ItemIndexOf(GetParamNormalizedValue(id), items) + steps, 0, last);
    // A list of one item or none has no spacing to divide by, so its value is 0.
    ParamValue value = ParamValue::FromFloat(last > 0 ? static_cast<float>(index) / static_cast<float>(last) : 0.0f);
    SetParamValue(kSourceController, id, value);
    if (mOutputHWManager)
        mOutputHWManager->ShowEditingPart(part, static_cast<size_t>(index) < items
                                                    ? descriptor.mItemList->mItemNames[static_cast<size_t>(index)]
                                                    : std::to_string(index));
}

} // namespace Ondrel::WrapperLib
