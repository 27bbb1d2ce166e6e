// What the hardware-controller manager shows: the display transport through
// "Hardware Display", the paced page sets of the essential keyboard, and the
// split point, like, part and quit messages.
#include "Midi/OutputHWManager.h"

#include "log/CLog.h"
#include "Midi/Controllers/ClaveroEssential/CVE3BrowserStates.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Midi/ControllerDefinition.h"
#include "Midi/OutputMidiManager.h"
#include "mapping/NoteNames.h"
#include "Params/ItemList.h"
#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "VST3/controller/BaseController.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

namespace {

// Notes run from 0 to 127, but a uint8_t can hold up to 255, so DisplaySplitPoint tests against
// this before it indexes NoteNames().
constexpr uint8_t kDisplayNoteCount = 128;

// A part's reserved parameter: "Slot1_..." for part 1, "Slot2_..." for part 2.
std::string PartParamName(int part, const char* what)
{
    return "Slot" + std::to_string(part) + "_" + what;
}

} // namespace

bool OutputHWManager::IsEssentialController() const
{
    return IsCurrentController(kEssentialController);
}

bool OutputHWManager::IsPetrel3() const
{
    return IsCurrentController(kPetrel3);
}

bool OutputHWManager::IsClaveroMk3() const
{
    return IsCurrentController(kClaveroMk3);
}

// Answers false when there is no controller or no output MIDI manager, so callers need no null
// checks of their own.
bool OutputHWManager::CurrentDefinitionHasFlag(uint64_t flag) const
{
    const OutputMidiManager* midi = mController != nullptr ? mController->GetOutputMidiManager() : nullptr;
    return midi != nullptr && midi->CurrentDefinitionHasFlag(flag);
}

// A null result stands for both "no controller" and "unknown name". A non-null result therefore
// also proves that mController is set, which several callers rely on before they use it.
ParamInterface* OutputHWManager::FindReservedParam(const std::string& name) const
{
    if (mController == nullptr)
        return nullptr;
    const int index = ReservedParamIds::CommonIndex(name);
    return index < 0 ? nullptr : mController->GetCommonParamInterface(index, 0);
}

// Every message to the display passes through here. When the display parameter does not exist the
// message is dropped before it can be kept, so mRestingMessage holds only messages that were also
// written.
void OutputHWManager::SendHardwareDisplay(const DisplayMessage::Bytes& message, bool keep)
{
    if (mController == nullptr || !OptionalParamId::IsFound(mController->GetReservedInternalParamId(kHardwareDisplayIndex, 0)))
        return;
    if (keep)
        mRestingMessage = message;
    WriteHardwareDisplay(message);
}

// Paces whole page sets. The newest set always replaces the stored one, and while the page timer
// runs it is only marked as pending. If three sets arrive within one period, the first goes out at
// once, the second is overwritten and the third stays held.
void OutputHWManager::SendScreenPages(const std::array<DisplayMessage::Bytes, 3>& pages)
{
    mScreenPages = pages;
    if (IsTimerRunning(kPageTimer)) {
        mPagesPending = true;
        return;
    }
    SendHeldPages();
}

void OutputHWManager::SendHeldPages()
{
    mPagesPending = false;
    // An empty entry means "leave this page alone", which lets a caller skip one of the three
    // places. Pages are sent with keep false so that they do not replace the resting message.
    for (const DisplayMessage::Bytes& page : mScreenPages)
        if (!page.empty())
            SendHardwareDisplay(page, false);
    // Started after each set, even one with only empty pages, so that the next SendScreenPages
    // call within the period is held back.
    StartTimer(kPageTimer, kRefreshPeriodMs);
}

void OutputHWManager::DisplaySplitPoint(uint8_t note, bool on)
{
    // With a controller browser the screens get an event and the text display gets nothing.
    if (mControllerBrowser != nullptr) {
        HardwareEvent event;
        event.kind = HardwareEvent::kSplit;
        event.index = note;
        event.value = on ? 1 : 0;
        DispatchToScreens(event);
        return;
    }
    // "Off" wins over the note, so the note is not looked up when the split is off. With the split
    // on, note 60 gives its name and note 200 gives an empty one.
    const std::string name = !on ? "Off" : note >= kDisplayNoteCount ? "" : NoteNames()[note];
    if (IsEssentialController())
        SendHardwareDisplay(DisplayMessage::PageMessage(DisplayMessage::kMessagePage,
                                                        {{1, "Split Point : " + name}, {2, ""}, {3, DisplayMessage::Byte(0)}},
                                                        false),
                            true);
    else
        SendHardwareDisplay(DisplayMessage::Text("Split Point:\n" + name), true);
}

void OutputHWManager::PromptSplitPointSetting()
{
    if (!IsEssentialController())
        return;
    SendHardwareDisplay(
        DisplayMessage::PageMessage(DisplayMessage::kSplitPromptPage,
                                    {{1, "Split point setting"}, {2, "Press a key to set split\nOr release button to edit"}},
                                    false),
        true);
}

// Returns false only when there is no controller or the definition opts out of the animation. True
// tells which path was taken, not that the display took the text, since SendHardwareDisplay may
// still drop it.
bool OutputHWManager::DisplayLike(bool liked, const std::string& presetName)
{
    if (mControllerBrowser != nullptr) {
        mControllerBrowser->Emit(MidiControllerBrowser::kLikeChanged, liked ? 1 : 0);
        return true;
    }
    if (mController == nullptr || CurrentDefinitionHasFlag(kDontDisplayLikeAnimation))
        return false;
    const std::string text = std::string(liked ? "Liked" : "Unliked") + " " + presetName;
    SendHardwareDisplay(DisplayMessage::FieldMessage({{1, text}, {2, ""}, {3, text}}), true);
    StartTimer(kLikePageTimer, kLikePageMs);
    return true;
}

void OutputHWManager::SendPetrel3Quit()
{
    if (IsPetrel3())
        SendHardwareDisplay(DisplayMessage::Text("_Q"), true);
}

void OutputHWManager::ShowTwoLineMessage(const std::string& text1, const std::string& text2, int icon)
{
    if (!IsEssentialController())
        return;
    SendHardwareDisplay(DisplayMessage::PageMessage(DisplayMessage::kMessagePage,
                                                    {{1, text1}, {2, text2}, {3, DisplayMessage::Byte(icon)}}, false),
                        true);
}

// Uses the page format whatever the controller is, unlike DisplaySplitPoint, which falls back to
// plain text for other controllers.
void OutputHWManager::SendText(const std::string& text, bool keep)
{
    SendHardwareDisplay(DisplayMessage::PageMessage(DisplayMessage::kMessagePage, {{1, text}}, false), keep);
}

void OutputHWManager::DisplayPartTranspose(int part, const std::string& text, bool isTranspose, int value)
{
    // The transpose and octave lamps show the new offset.
    UpdateTransposeLEDColors();
    // The lamps are updated before this branch because it returns early. The numeric value travels
    // only in the event; the text display shows just the text, such as "Part 2 Oct:" with "+1"
    // below it.
    if (mControllerBrowser != nullptr) {
        HardwareEvent event;
        event.kind = HardwareEvent::kPartTranspose;
        event.part = part;
        event.text = text;
        event.first = isTranspose ? 1 : 0;
        event.second = value;
        DispatchToScreens(event);
        return;
    }
    SendHardwareDisplay(DisplayMessage::Text("Part " + std::to_string(part) + (isTranspose ? " Transp" : " Oct") +
                                             ":\n" + text),
                        true);
}

// Sends the property, the title and the buttons as one set, so the pacing can never split them or
// mix them with another part's pages.
void OutputHWManager::DisplayPartProperty(int part, const std::string& property, const std::string& value)
{
    SendScreenPages({DisplayMessage::PageMessage(DisplayMessage::kPartPropertyPage, {{1, property}, {2, value}}, false),
                     DisplayMessage::TitlePage(0, "Editing part " + std::to_string(part)), RefreshedButtonsPage()});
}

DisplayMessage::Bytes OutputHWManager::RefreshedButtonsPage()
{
    // The state must rebuild its buttons before GetScreenButtons() is read below, or the page
    // would show the earlier ones. Without a browser controller the present buttons are sent as
    // they are.
    if (FindBrowserController() != nullptr)
        mEssentialBrowser.GetCurrentState()->RefreshButtons();
    return DisplayMessage::ButtonsPage(GetScreenButtons());
}

void OutputHWManager::DisplayPartOctave(int part)
{
    if (!IsEssentialController())
        return;
    int octave = 0;
    // Any other part number, or a missing parameter, shows octave 0.
    if (part == 1 || part == 2)
        if (const ParamInterface* parameter = FindReservedParam(PartParamName(part, "TransposeOctave")))
            octave = static_cast<int>(parameter->GetValue().GetFloat() * 8.0f) - 4;
    DisplayPartProperty(part, "Octave", std::to_string(octave));
}

void OutputHWManager::DisplayPartMidiChannel(int part)
{
    if (!IsEssentialController())
        return;
    std::string text = "0";
    if (part == 1 || part == 2)
        if (const ParamInterface* parameter = FindReservedParam(PartParamName(part, "MidiChannel"))) {
            // A value of 0.5 gives item 8. The top value 1.0 gives 16, which may lie past the end
            // of the list, so the index is checked below and the bare number is shown when no item
            // matches.
            const int channel = static_cast<int>(parameter->GetValue().GetFloat() * 16.0f);
            const ItemList* items = mController->GetParamDescriptor(parameter->GetId()).mItemList;
            text = items != nullptr && channel >= 0 && static_cast<size_t>(channel) < items->mItemNames.size()
                       ? items->mItemNames[static_cast<size_t>(channel)]
                       : std::to_string(channel);
        }
    DisplayPartProperty(part, "Midi Ch.", text);
}

void OutputHWManager::DisplayPartRanges(int bound, bool editing)
{
    if (!IsEssentialController())
        return;
    // This order is shared by kLabels, by page fields 1 to 4 and by the bound argument, so all of
    // them must change together.
    static const char* const kBounds[] = {"Slot1_LowNote", "Slot1_HighNote", "Slot2_LowNote", "Slot2_HighNote"};
    std::array<int, 4> notes = {0, 0, 0, 0};
    for (size_t index = 0; index < notes.size(); ++index)
        if (const ParamInterface* parameter = FindReservedParam(kBounds[index]))
            notes[index] = std::clamp(static_cast<int>(parameter->GetValue().GetFloat() * 128.0f), 0, 127);
    const auto name = [&notes](size_t index) { return NoteNames()[static_cast<size_t>(notes[index])]; };
    std::string title;
    if (mEditingRange) {
        static const char* const kLabels[] = {"Part 1 Start: ", "Part 1 Stop: ", "Part 2 Start: ", "Part 2 Stop: "};
        // A bound outside 0 to 3 leaves the title empty, and the title page is then not sent.
        if (mRangeBound >= 0 && mRangeBound < 4)
            title = kLabels[mRangeBound] + name(static_cast<size_t>(mRangeBound));
    } else if (notes[2] == notes[1] + 1) {
        title = "Split Point: " + name(1);
    } else if (notes[0] == notes[3] + 1) {
        title = "Split Point: " + name(0);
    } else {
        title = "Multi Part";
    }
    DisplayMessage::Fields fields;
    for (size_t index = 0; index < notes.size(); ++index)
        fields[static_cast<int>(index) + 1] = DisplayMessage::Byte(notes[index]);
    fields[5] = DisplayMessage::Byte(bound);
    fields[6] = DisplayMessage::Byte(editing ? 1 : 0);
    SendScreenPages({DisplayMessage::PageMessage(DisplayMessage::kPartRangesPage, fields, false),
                     title.empty() ? DisplayMessage::Bytes() : DisplayMessage::TitlePage(0, title),
                     RefreshedButtonsPage()});
    UpdatePartLEDState();
    // The title follows the selection held before this call.
    mRangeBound = bound;
    mEditingRange = editing;
}

// Passes the held selection back in, so title and fields agree. After DisplayPartRanges(1, true)
// from a non-editing state, the title still shows the split or "Multi Part"; this call then shows
// "Part 1 Stop: ".
void OutputHWManager::RedisplayPartRanges()
{
    DisplayPartRanges(mRangeBound, mEditingRange);
}

void OutputHWManager::PromptRemovePart2()
{
    if (!IsEssentialController())
        return;
    // The empty middle entry keeps the title place unsent while the question and the buttons go
    // out together.
    SendScreenPages({DisplayMessage::PageMessage(DisplayMessage::kQuestionPage,
                                                 {{1, "Remove Part 2 ?"}, {3, DisplayMessage::Byte(10)}}, false),
                     DisplayMessage::Bytes(), RefreshedButtonsPage()});
}

} // namespace Ondrel::WrapperLib
