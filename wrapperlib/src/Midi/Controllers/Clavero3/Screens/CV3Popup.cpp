/*
 * Turns one chosen kind of hardware event into a short notice. HandleHardwareEvent compares the
 * event with mEventType, copies the needed fields into members, then requests a display;
 * DisplayImpl later builds the message from those members alone. The DisplayPopup slot takes the
 * same display path without storing anything, so it shows the last stored values.
 */
#include "Midi/Controllers/Clavero3/Screens/CV3Popup.h"

#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Midi/Controllers/SysexShared.h"
#include "mapping/NoteNames.h"
#include "Utils/XMLTextAttributes.h"

#include <cerrno>
#include <cstdlib>

namespace Ondrel::WrapperLib {

namespace UI = JuceOndrelLib::DeclarativeUI;

namespace {

constexpr uint32_t kNoColourText = 0x00FFFFFFu;

std::string FirstLine(std::string_view text)
{
    // Without a line feed, find returns npos and substr keeps the whole text; "Cutoff\n50" becomes
    // "Cutoff".
    return std::string(text.substr(0, text.find('\n')));
}

int32_t EventTypeFromName(const std::string& name)
{
    if (name == "param-value")
        return CV3Popup::kParamValue;
    if (name == "split-point")
        return CV3Popup::kSplitPoint;
    if (name == "transpose-event")
        return CV3Popup::kTranspose;
    // An unknown or absent name gives a popup that takes no hardware event and, when displayed
    // through its slot, draws its two plain lines.
    return CV3Popup::kNone;
}

} // namespace

CV3Popup::CV3Popup(const std::string& name, const OutputHWManager& manager) : CV3Screen2L(name, manager)
{
    mDisplayOnRequest = true;
    mParamValueColour = mControllerBrowser->GetSlotColour(0);
    RegisterSlot<void(const std::string&)>("SetParamValueColor", UI::e_void_string,
                                           [this](const std::string& text) { SetParamValueColor(text); });
    RegisterSlot<void()>("DisplayPopup", UI::e_void_void, [this] {
        mDisplayRequested = true;
        Display(true);
    });
}

CV3Popup::~CV3Popup()
{
    EndSlotConnections();
}

void CV3Popup::SetAttributes(const rapidxml::xml_node<char>& node, SysexShared& shared)
{
    CV3Screen2L::SetAttributes(node, shared);
    mEventType = EventTypeFromName(XMLUtils::GetAttributeString(shared, "event-type", &node, nullptr, ""));
}

void CV3Popup::SetParamValueColor(const std::string& text)
{
    // strtoull reports overflow through errno but does not clear it on success, so a stale ERANGE
    // would reject a good colour.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 16);
    // end stays at the start when no digits were read. "FF8000" gives 0x00FF8000, while "xyz"
    // falls back to kNoColourText.
    const bool digits = end != text.c_str() && errno != ERANGE;
    mParamValueColour = digits ? static_cast<uint32_t>(value) : kNoColourText;
}

bool CV3Popup::HandleHardwareEvent(HardwareEvent& event)
{
    if (mEventType == kParamValue && event.kind == HardwareEvent::kStateRecord) {
        mParamValue = {event.pressed, std::string(event.text), std::string(event.valueText), event.value};
    } else if (mEventType == kSplitPoint && event.kind == HardwareEvent::kSplit) {
        mSplitNote = event.index;
        // Replaces whatever text the second line held, including the one read from the file.
        mLine2.text = event.value == 0 ? "OFF" : "ON";
    } else if (mEventType == kTranspose && event.kind == HardwareEvent::kPartTranspose) {
        mTranspose = {static_cast<uint32_t>(event.part), std::string(event.text), static_cast<uint8_t>(event.first),
                      event.second};
    } else {
        // An event of another kind is left unhandled and causes no redraw, so other handlers can
        // still take it.
        return false;
    }
    mDisplayRequested = true;
    Display(true);
    return true;
}

void CV3Popup::DisplayImpl()
{
    CV3Format::Bytes message;
    switch (mEventType) {
    case kParamValue:
        message = CV3Format::PopupTextMsg(mParamValue.flag != 0 ? 29 : 28, FirstLine(mParamValue.first),
                                          FirstLine(mParamValue.second), mParamValue.value, mParamValueColour);
        break;
    case kSplitPoint: {
        // A note number beyond the name table gives an empty name rather than an out-of-range
        // read.
        const std::string note = mSplitNote < Ondrel::NoteNames().size() ? Ondrel::NoteNames()[mSplitNote] : "";
        message = CV3Format::TwoLineMsg(24, {FirstLine(mLine1.text + " " + note), mLine1.colour},
                                        {FirstLine(mLine2.text), mLine2.colour});
        break;
    }
    case kTranspose: {
        const std::string title =
            "Part " + std::to_string(mTranspose.part) + (mTranspose.isTranspose != 0 ? " - Transp" : " - Oct");
        const uint32_t colour = mControllerBrowser->GetSlotColour(static_cast<int>(mTranspose.part));
        // The sign of the value picks the icon. For part 2 with isTranspose 1 and value -3, the
        // title is "Part 2 - Transp", the icon is 81 and the second line takes the colour of slot
        // 2.
        const uint8_t sign = mTranspose.value < 0 ? 81 : (mTranspose.value == 0 ? 82 : 83);
        message = CV3Format::TwoLineIconMsg(27, {FirstLine(title), mLine1.colour}, {FirstLine(mTranspose.text), colour},
                                            sign);
        break;
    }
    default:
        message = CV3Format::TwoLineMsg(24, mLine1, mLine2);
        break;
    }
    SendSysex(message);
}

} // namespace Ondrel::WrapperLib
