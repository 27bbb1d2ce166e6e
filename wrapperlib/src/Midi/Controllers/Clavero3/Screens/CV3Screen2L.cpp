/*
 * Keeps two lines of text with optional colours and icons and sends them to the keyboard as one
 * message. Attributes and the SetLineText slot fill the members, and DisplayImpl picks the message
 * form from whichever icons are set. UpdateScreenContent is the hook through which subclasses
 * recompute their lines; the split shortcut calls it, at once or after a timer.
 */
#include "Midi/Controllers/Clavero3/Screens/CV3Screen2L.h"

#include "colours/AColour.h"
#include "log/CLog.h"
#include "Midi/Controllers/SysexShared.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::WrapperLib {

namespace UI = JuceOndrelLib::DeclarativeUI;

namespace {

std::string BeforeLineFeed(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

std::optional<uint32_t> ReadLineColour(const rapidxml::xml_node<char>& node, const char* name, SysexShared& shared)
{
    // A missing attribute stays nullopt, which keeps "no colour given" distinct from every real
    // colour value.
    if (const auto* colour = node.first_attribute(name))
        return JuceOndrelLib::AColour::GetColourFromAttribute(colour, shared).getARGB();
    return std::nullopt;
}

} // namespace

CV3Screen2L::CV3Screen2L(const std::string& name, const OutputHWManager& manager) : SysexScreen(name, manager)
{
    RegisterSlot<void(const std::string&, int)>("SetLineText", UI::e_void_string_int,
                                                [this](const std::string& text, int line) { SetLineText(text, line); });
    RegisterSlot<void(int)>("DisplaySplitShortcut", UI::e_void_int, [this](int pressed) { DisplaySplitShortcut(pressed); });
}

CV3Screen2L::~CV3Screen2L()
{
    EndSlotConnections();
    // A pending delayed refresh must not fire on a destroyed screen.
    stopTimer(kSplitShortcutTimer);
}

void CV3Screen2L::timerCallback(int timerId)
{
    if (timerId == kSplitShortcutTimer) {
        // The timer repeats until it is stopped, so stopping it here makes the refresh happen once
        // per release.
        stopTimer(kSplitShortcutTimer);
        UpdateScreenContent(true);
        return;
    }
    SysexScreen::timerCallback(timerId);
}

void CV3Screen2L::DisplayImpl()
{
    CV3Format::Bytes message;
    // A right icon is drawn only together with a left one; alone it falls through to the plain
    // text form. mParamPage matters only in that plain form.
    if (mLeftIcon && mRightIcon)
        message = CV3Format::TwoLineIconsMsg(mLine1, mLine2, static_cast<uint8_t>(*mLeftIcon),
                                             static_cast<uint8_t>(*mRightIcon), static_cast<uint8_t>(mSelectedIcon));
    else if (mLeftIcon)
        message = CV3Format::TwoLineIconMsg(16, mLine1, mLine2, static_cast<uint8_t>(*mLeftIcon));
    else
        message = CV3Format::TwoLineMsg(mParamPage ? 14 : 12, mLine1, mLine2);
    SendSysex(message);
}

void CV3Screen2L::UpdateScreenContent(bool /*display*/) {}

void CV3Screen2L::SetAttributes(const rapidxml::xml_node<char>& node, SysexShared& shared)
{
    // Both lines are cut at the first line feed, as in SetLineText, so a stored line never spans
    // two rows.
    mLine1.text = BeforeLineFeed(XMLUtils::GetAttributeString(shared, "text-l1", &node, nullptr, ""));
    mLine2.text = BeforeLineFeed(XMLUtils::GetAttributeString(shared, "text-l2", &node, nullptr, ""));
    mLine1.colour = ReadLineColour(node, "color-l1", shared);
    mLine2.colour = ReadLineColour(node, "color-l2", shared);
    mLeftIcon = CV3Format::IconFromName(XMLUtils::GetAttributeString(shared, "icon-left", &node, nullptr, ""));
    mRightIcon = CV3Format::IconFromName(XMLUtils::GetAttributeString(shared, "icon-right", &node, nullptr, ""));
}

void CV3Screen2L::SetLineText(const std::string& text, int line)
{
    // The mask is applied before the choice: 257 selects the second line, while -1 becomes 255 and
    // is logged.
    switch (line & 0xFF) {
    case 0:
        mLine1.text = BeforeLineFeed(text);
        break;
    case 1:
        mLine2.text = BeforeLineFeed(text);
        break;
    default:
        OLOG("controllers", CLog::kWarning, "Cannot change line text at index=", line, " on CV3Screen2L ", mName);
        break;
    }
    Display(true);
}

void CV3Screen2L::DisplaySplitShortcut(int pressed)
{
    // A new press within the delay cancels the pending return to the normal text.
    stopTimer(kSplitShortcutTimer);
    const bool wasHeld = mSplitShortcut;
    mSplitShortcut = pressed > 0;
    // Only a release that follows a press waits 250 ms. A press, or a release with nothing held,
    // refreshes at once. The held flag is already false during the wait, so a refresh from
    // elsewhere sees the shortcut as released.
    if (pressed <= 0 && wasHeld)
        startTimer(kSplitShortcutTimer, kSplitShortcutDelayMs);
    else
        UpdateScreenContent(true);
}

} // namespace Ondrel::WrapperLib
