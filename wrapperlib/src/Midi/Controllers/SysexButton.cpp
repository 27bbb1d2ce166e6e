/*
 * Turns the press and release of one hardware button into a toggle state, a pulse or a long press,
 * and tells listeners through named signals. The state changes on release, while a press starts
 * the long-press timer. If that timer fires first, mLongPressFired is raised, and a button with
 * mActionOnLongPress then skips the toggle when released. Changes made by hardware or by the
 * "Press" slot meet in SetToggleState, which stores the state, emits if asked and redraws.
 */
#include "Midi/Controllers/SysexButton.h"

#include "colours/AColour.h"
#include "log/CLog.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/SysexShared.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <limits>

namespace Ondrel::WrapperLib {

using JuceOndrelLib::DeclarativeUI::NamedSignal;
namespace UI = JuceOndrelLib::DeclarativeUI;

namespace {

// An absent attribute leaves the flag as it was. The views are built with explicit sizes, so they
// do not depend on zero-terminated text in the parsed document.
void ReadButtonFlag(const rapidxml::xml_node<char>& node, const char* name, const SysexShared& shared, bool& flag)
{
    if (const auto* attribute = node.first_attribute(name))
        flag = XMLUtils::ResolveConstantReference(std::string_view(attribute->value(), attribute->value_size()), name,
                                                  std::string_view(node.name(), node.name_size()),
                                                  shared.mNumericConstants);
}

} // namespace

SysexButton::SysexButton(std::string_view name, std::optional<std::size_t> index) : SysexComponent(name), mIndex(index)
{
    mDisplayChildren = false;
    mToggleOn = std::make_unique<NamedSignal<void()>>();
    mToggleOff = std::make_unique<NamedSignal<void()>>();
    mToggleStatus = std::make_unique<NamedSignal<void(int)>>();
    mButtonPressed = std::make_unique<NamedSignal<void(int)>>();
    mButtonLongPressed = std::make_unique<NamedSignal<void()>>();
    RegisterSignal("ToggleOn", UI::e_void_void, mToggleOn.get());
    RegisterSignal("ToggleOff", UI::e_void_void, mToggleOff.get());
    RegisterSignal("ToggleStatus", UI::e_void_int, mToggleStatus.get());
    RegisterSignal("ButtonPressed", UI::e_void_int, mButtonPressed.get());
    RegisterSignal("ButtonLongPressed", UI::e_void_void, mButtonLongPressed.get());

    // Both numbers count as true above 0: Press(1, 0) switches the button on and redraws it
    // without emitting the toggle signals.
    RegisterSlot<void(int, int)>("Press", UI::e_void_int_int,
                                 [this](int on, int notify) { SetToggleState(on > 0, notify > 0); });
    RegisterSlot<void(const std::string&)>("SetTextActive", UI::e_void_string, [this](const std::string& text) {
        mTextActive = text;
        Display(true);
    });
    RegisterSlot<void(const std::string&)>("SetColorActive", UI::e_void_string, [this](const std::string& text) {
        // Empty text removes the active colour altogether, which differs from storing a colour
        // value of 0.
        if (text.empty())
            mColorActive.reset();
        else
            mColorActive = JuceOndrelLib::AColour::GetColourOrThrow(text).getARGB();
    });
}

SysexButton::~SysexButton()
{
    // Runs before the signal members are destroyed, and the timer is stopped so that no long press
    // is reported for a button that is going away.
    EndSlotConnections();
    stopTimer(kLongPressTimer);
}

void SysexButton::timerCallback(int timerId)
{
    if (timerId == kLongPressTimer) {
        // The timer repeats until stopped; without this the long press would be reported again
        // every 500 ms while the button is held.
        stopTimer(kLongPressTimer);
        OnLongPress();
        (*mButtonLongPressed)();
        return;
    }
    SysexComponent::timerCallback(timerId);
}

bool SysexButton::HandleHardwareEvent(HardwareEvent& event)
{
    // A button without an index takes no events. The index is cut to its low 32 bits to match the
    // event's button number.
    if (event.kind != HardwareEvent::kButton || !mIndex ||
        event.button != static_cast<uint32_t>(*mIndex & std::numeric_limits<uint32_t>::max()))
        return false;
    const bool pressed = event.pressed != 0;
    // This test has to come before mLongPressFired is cleared below, as the release is what asks
    // whether a long press took place. Without mActionOnLongPress, a release after a long press
    // still toggles.
    if (!pressed && !(mLongPressFired && mActionOnLongPress)) {
        if (mMonostable) {
            // A pulse starting from off emits ToggleStatus 1, ToggleOn, ToggleStatus 0, ToggleOff,
            // and ends off. If the state was already on, the first call does nothing and just the
            // off half is emitted.
            SetToggleState(true, true);
            SetToggleState(false, true);
        } else {
            SetToggleState(!mToggleState, true);
        }
    }
    (*mButtonPressed)(pressed ? 1 : 0);
    mLongPressFired = false;
    if (pressed)
        startTimer(kLongPressTimer, kLongPressMs);
    else
        stopTimer(kLongPressTimer);
    return true;
}

void SysexButton::SetToggleState(bool on, bool notify)
{
    if (mToggleState == on)
        return;
    // Stored before the signals go out, so a listener that reads the state sees the new one, and
    // one that sets the same state again returns at once instead of looping.
    mToggleState = on;
    if (notify) {
        (*mToggleStatus)(on ? 1 : 0);
        if (on)
            (*mToggleOn)();
        else
            (*mToggleOff)();
    }
    CSingleton<CLog>::GetInstance()->LogArgs("controllers", CLog::kInfo, "SysexButton ", mName, on ? " on" : " off");
    Display(true);
}

void SysexButton::SetAttributes(const rapidxml::xml_node<char>& node, SysexShared& shared)
{
    // Without the attribute, the index given to the constructor stays.
    if (node.first_attribute("index") != nullptr)
        mIndex = XMLUtils::GetAttribute<std::size_t>("index", &node, nullptr, shared.mNumericConstants, 0,
                                                     std::numeric_limits<std::size_t>::max());
    // mText and mColour serve as the defaults for the active look, so they must hold their final
    // values before this method runs.
    mTextActive = XMLUtils::GetAttributeString(shared, "text-active", &node, nullptr, mText);
    if (const auto* colour = node.first_attribute("color-active"))
        mColorActive = JuceOndrelLib::AColour::GetColourFromAttribute(colour, shared).getARGB();
    else
        mColorActive = mColour;
    ReadButtonFlag(node, "monostable", shared, mMonostable);
    ReadButtonFlag(node, "action-on-long-press", shared, mActionOnLongPress);
}

boost::signals2::connection SysexButton::ConnectToggleOn(const std::function<void()>& listener)
{
    return mToggleOn->connect(listener);
}

boost::signals2::connection SysexButton::ConnectToggleOff(const std::function<void()>& listener)
{
    return mToggleOff->connect(listener);
}

// An override has to call this version or raise mLongPressFired itself, otherwise the release
// after a long press would toggle even with mActionOnLongPress set.
void SysexButton::OnLongPress()
{
    mLongPressFired = true;
}

} // namespace Ondrel::WrapperLib
