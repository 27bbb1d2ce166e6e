// The parameter popup: the name and value of a parameter a hardware control
// moved, rate-limited, held on the first parameter for a moment, announced
// for accessibility and restored after a while.
#include "Midi/OutputHWManager.h"

#include "log/CLog.h"
#include "Mapping/ParamMappingMgr.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "threads/CSingleton.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"
#include "Params/ParamValueText.h"
#include "Params/ParameterDescriptor.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Ondrel::WrapperLib {

namespace {

// Modulation wheel, expression, the pedals, legato and the pitch-bend slot never pop up.
constexpr std::array<int, 7> kSilentControls = {1, 11, 64, 66, 67, 68, 129};
// The bit of a descriptor's flag word that lets a part-0 parameter show on a hardware display.
constexpr uint64_t kShownOnHardware = 1ull << 0;

// Clamps before scaling, so the byte stays within 0 to 127, and drops the fraction instead of
// rounding: 0.5 gives 63.5 and so 63, 1.0 gives 127, -0.2 gives 0.
uint8_t ValueByte(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 127.0f);
}

} // namespace

// The answer only holds back SendPopup. For a silent control the timers, the editor's message
// panel and the accessibility announcements still run.
bool OutputHWManager::IsSilentControl(int control)
{
    return std::find(kSilentControls.begin(), kSilentControls.end(), control) != kSilentControls.end();
}

// PopupTick calls the clock without testing it, so the function passed in must have a target.
void OutputHWManager::SetClock(std::function<std::chrono::steady_clock::time_point()> clock)
{
    mClock = std::move(clock);
}

// Works out the name and value text, stores them in the popup members and builds the message from
// them. The first move is sent at once. Moves that follow while a popup timer runs only replace
// the held popup, and PopupTick sends the latest one.
void OutputHWManager::ShowParameterChange(uint32_t id, int control, bool kind4, bool applied, float value)
{
    if (mController == nullptr)
        return;
    // The first parameter moved keeps the display for a moment.
    if (IsTimerRunning(kFocusTimer)) {
        // Another parameter's move is dropped here before it changes anything. A further move of
        // the same one passes but does not restart the focus timer, so the period counts from the
        // first move.
        if (id != mShownParam)
            return;
    } else {
        StartTimer(kFocusTimer, kFocusPeriodMs);
    }
    mPopupControl = control;
    mPopupKind4 = kind4;
    mShownParam = id;
    // Reset for every move (also one that shows nothing): an engine text still awaited belongs
    // to the parameter shown before.
    mTooltipTextParam = -1;

    std::string name;
    std::string valueText;
    uint32_t shown = id;
    bool unassigned = false;
    const ParameterDescriptor& descriptor = mController->GetParamDescriptor(id);
    // A mapping parameter stands in for another one: its name comes from the mapping, while flags,
    // unit and value text come from the destination in shown. mShownParam keeps the original id.
    if ((descriptor.mMappingFlags & MappingFlags::kIsMappingParam) != 0) {
        ParamMappingMgr& mapping = mController->GetParamMappingMgr();
        name = mapping.GetParamDisplayName(id, IsTwoPartPreset());
        int32_t destination = -1;
        if (mapping.GetMappedDestinationParamId(id, destination) && destination >= 0) {
            shown = static_cast<uint32_t>(destination);
        } else {
            unassigned = true;
            mPopupName = "Unassigned";
            // Without a destination there is no parameter to format the value, so it is shown on
            // the 0 to 127 scale, fraction dropped: 0.5 reads 63.
            mPopupValueText = std::to_string(static_cast<int>(127.0f * value));
        }
    }
    if (!unassigned) {
        const uint32_t part = ParamIds::GetPart(shown);
        if (part >= static_cast<uint32_t>(BaseController::kSlotCount))
            OLOG("internal", CLog::kError, "out of range slot id ", part, " ", BaseController::kSlotCount);
        const ParameterDescriptor& shownDescriptor = mController->GetParamDescriptor(shown);
        // Only part 0 needs the flag; parameters of other parts show without it. Leaving here
        // keeps the previously built message and starts no popup or restore timer.
        if (part == 0 && (shownDescriptor.mFlags & kShownOnHardware) == 0)
            return;
        // Still empty for a parameter that is not mapped, or when the mapping gave no name.
        if (name.empty())
            if (const ParamInterface* parameter = mController->FindParamInterface(shown))
                name = parameter->GetName();
        // A std::string can hold NUL characters, which would upset the comparison below and end up
        // in the message.
        name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
        // A new name makes the next PopupTick speak the name before any value.
        if (name != mPopupName) {
            mPopupName = name;
            mAnnounceName = true;
        }
        // The request comes last in the condition because it writes a parameter. When it returns
        // false, the text is formatted locally in the other branch.
        if (shownDescriptor.mItemList == nullptr && shownDescriptor.mTooltipIndex != -1
            && RequestEngineValueText(shown, shownDescriptor.mTooltipIndex)) {
            // The instrument's engine publishes the text; the ticks read it.
        } else {
            valueText = GetParamValueText(*mController, shown, ParamValue::FromFloat(value), false);
            const std::string unit = DisplayMessage::UnitText(mController->GetParamUnit(shown));
            if (!valueText.empty() && !unit.empty())
                valueText += " " + unit;
        }
        // An empty text leaves the earlier parameter's text in place, which is why the message is
        // cleared further down while the engine's text is awaited.
        if (!valueText.empty())
            mPopupValueText = valueText;
    }
    // The asterisk marks a move whose value was not applied: 64 is shown as 64*.
    if (!applied)
        mPopupValueText += "*";
    mPopupValue = value;
    BuildPopup();
    if (mTooltipTextParam != -1) {
        // Until the engine's text is read nothing is shown: the held text is another parameter's.
        mPopupMessage.clear();
        mPopupEventValid = false;
    }
    // This limits the rate: with either timer running nothing is sent from here, and the coming
    // tick picks up the held popup.
    if (!IsTimerRunning(kPopupTimer) && !IsTimerRunning(kPopupTrailTimer)) {
        if (!IsSilentControl(control))
            SendPopup();
        // Started for silent controls too, since the tick also serves the message panel and the
        // announcements.
        StartTimer(kPopupTimer, kRefreshPeriodMs);
    }
    // As long as this timer runs, PopupTick keeps asking for the engine's text and schedules
    // another tick.
    if (mTooltipTextParam != -1)
        StartTimer(kTooltipTimer, kTooltipPeriodMs);
    StartTimer(kRestoreTimer, kRestoreMs);
}

// Looks the name up among the parameters of the engine in that part, then puts the part into the
// id found. Empty when that engine has no such parameter. mController must be set.
std::optional<uint32_t> OutputHWManager::FindPartParamId(uint32_t part, const std::string& name) const
{
    const uint32_t engine = mController->GetSlotEngineId(part);
    const std::optional<uint32_t> found = CSingleton<InstrumentParamDescArray>::GetInstance()->FindParamIdByName(engine, name);
    if (!found)
        return std::nullopt;
    return ParamIds::AddPart(*found, part);
}

// True means the request was written, so the caller formats no text itself. mTooltipTextParam is
// set only if the engine also has the text parameter; otherwise it stays -1.
bool OutputHWManager::RequestEngineValueText(uint32_t shown, int32_t tooltipIndex)
{
    const uint32_t part = ParamIds::GetPart(shown);
    const std::optional<uint32_t> update = FindPartParamId(part, kTooltipUpdateName);
    if (!update)
        return false;
    // Both members must be set before WriteTooltipRequest, which reads them and is called again
    // from later ticks.
    mTooltipUpdateParam = *update;
    mTooltipIndex = tooltipIndex;
    WriteTooltipRequest();
    if (const std::optional<uint32_t> text = FindPartParamId(part, kTooltipTextName))
        mTooltipTextParam = static_cast<int64_t>(*text);
    return true;
}

void OutputHWManager::WriteTooltipRequest()
{
    ParamValue request = ParamValue::FromFloat(static_cast<float>(mTooltipIndex));
    mController->SetParamValue(BaseController::kSourceController, mTooltipUpdateParam, request);
}

// The text arrives as raw data, so a float value or a null pointer yields an empty string. Five
// bytes holding ab, a NUL and cd yield ab; data without a NUL is read up to its size.
std::string OutputHWManager::ReadTooltipText() const
{
    const ParamInterface* parameter = mController->FindParamInterface(static_cast<uint32_t>(mTooltipTextParam));
    if (parameter == nullptr)
        return {};
    const ParamValue& value = parameter->GetValue();
    if (value.IsFloat() || value.GetData() == nullptr)
        return {};
    const char* bytes = static_cast<const char*>(value.GetData());
    // The text ends at its first NUL, or with the data.
    return std::string(bytes, strnlen(bytes, value.GetSize()));
}

// Repeats the request, then takes whatever text the parameter holds at that moment; a later tick
// can pick up a newer one. PopupTick has already checked mController and mTooltipTextParam, which
// are used here untested.
void OutputHWManager::RefreshTooltipPopup()
{
    WriteTooltipRequest();
    mPopupValueText = ReadTooltipText();
    const ParamInterface* shown = mController->FindParamInterface(mShownParam);
    mPopupValue = shown != nullptr ? shown->GetValue().GetFloat() : 0.0f;
    BuildPopup();
}

// With a screen tree the popup is only marked valid, as SendPopup fills the event from the held
// members. Otherwise the finished message is stored for SendPopup.
void OutputHWManager::BuildPopup()
{
    if (mControllerBrowser != nullptr) {
        mPopupEventValid = true;
        return;
    }
    // Leaves mPopupMessage as it was, so a message cleared while waiting for the engine stays
    // empty and is not sent.
    if (mPopupValueText.empty())
        return;
    // Both forms carry the value as a byte from ValueByte: the page has it as field 3, the field
    // message after the control number in field 4.
    if (IsEssentialController())
        mPopupMessage = DisplayMessage::PageMessage(
            mPopupKind4 ? DisplayMessage::kPopupModeFourPage : DisplayMessage::kPopupPage,
            {{1, DisplayMessage::FitName(mPopupName)}, {2, mPopupValueText}, {3, DisplayMessage::Byte(ValueByte(mPopupValue))}},
            true);
    else
        mPopupMessage = DisplayMessage::FieldMessage(
            {{1, mPopupName},
             {2, mPopupValueText},
             {3, ""},
             {4, "c" + DisplayMessage::Byte(mPopupControl) + DisplayMessage::Byte(ValueByte(mPopupValue)) + ";"}});
}

void OutputHWManager::SendPopup()
{
    if (mControllerBrowser == nullptr) {
        // No popup was built yet (an engine text still awaited): nothing to show.
        if (!mPopupMessage.empty())
            SendHardwareDisplay(mPopupMessage, false);
        return;
    }
    // Cleared while the engine's text is awaited, and set again by BuildPopup.
    if (!mPopupEventValid)
        return;
    HardwareEvent event;
    event.kind = HardwareEvent::kStateRecord;
    // For this record the pressed field carries the popup kind, not a button state.
    event.pressed = mPopupKind4 ? 0 : 1;
    event.text = mPopupName;
    event.valueText = mPopupValueText;
    event.value = ValueByte(mPopupValue);
    DispatchToScreens(event);
}

// Serves kPopupTimer and the trailing timer. Without an engine text, kPopupTimer's tick schedules
// one trailing tick, which sends any move made meanwhile and ends the chain.
void OutputHWManager::PopupTick(int timerId)
{
    // ShowParameterChange takes a running timer as a sign to hold back, so the timer must stop for
    // the next move to be sent at once.
    StopTimer(timerId);
    bool again = timerId == kPopupTimer;
    if (mController != nullptr && mTooltipTextParam != -1 && mShownParam != ParamIds::kInvalid) {
        RefreshTooltipPopup();
        // While the engine's text may still change, the ticks go on.
        again = IsTimerRunning(kTooltipTimer);
    }
    if (!IsSilentControl(mPopupControl))
        SendPopup();
    if (mController == nullptr)
        return;
    mController->ShowEditorMessagePanel(mPopupName + " " + mPopupValueText);
    if (mController->GetPresetManager() != nullptr) {
        const auto now = mClock();
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - mLastPopupTick);
        mLastPopupTick = now;
        // The time is the gap between two ticks, not since the last announcement. A long gap or a
        // new name speaks the name; a shorter gap that still exceeds the value limit speaks the
        // value.
        if (mAnnounceName || elapsed.count() > kAnnounceNameAfterMs) {
            mController->AnnounceForAccessibility(mPopupName);
            mAnnounceName = false;
        } else if (elapsed.count() > kAnnounceValueAfterMs && !mPopupValueText.empty()) {
            mController->AnnounceForAccessibility(mPopupValueText);
        }
    }
    if (again)
        StartTimer(kPopupTrailTimer, kRefreshPeriodMs);
}

} // namespace Ondrel::WrapperLib
