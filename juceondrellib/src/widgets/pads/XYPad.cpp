/*
 * Converts mouse positions on the pad into X and Y values and places a child pin from them. A
 * press or drag goes through PositionToValues to the controllers, and UpdatePinPosition reads them
 * back to move the pin; parameter changes from elsewhere enter through UpdateViewFromModel and end
 * in the same placement. The pin takes no mouse clicks itself, so the pad tracks hovering and
 * forwards it. Pin visibility depends on the forced lock, the lock parameter and the press in
 * progress. The pin pointers are set in UpdateAfterChildrenLoading, and methods that may run
 * earlier test them for null.
 */
#include "widgets/pads/XYPad.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// (position - half) / span clamped to 0..1; 0 when the pin fills the span.
float Fraction(int position, int pinSize, int size)
{
    const int span = size - pinSize;
    if (span == 0)
        return 0.0f;
    // Half the pin is taken off so that the pin's centre follows the mouse. With a pad of 220 and
    // a pin of 20, position 110 gives (110 - 10) / 200 = 0.5, and positions up to 10 give 0.
    const float value = (static_cast<float>(position) - static_cast<float>(pinSize) / 2.0f) / static_cast<float>(span);
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

XYPad::XYPad(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters)
    : SmartComponent(name), IViewControlledWithParamList(parameters, this)
{
}

std::unique_ptr<XYPad> XYPad::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                     DeclarativeUI::SShared& shared)
{
    const auto attributes = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const auto ids = DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    if (ids.size() < 2)
        throw CException("XYPad " + name + ": needs to have at least X and Y params.", __FILE__, __LINE__);
    DeclarativeUI::ParamAttributesWithExpectedNames parameters;
    // The order must match the Role values, which index the entries directly.
    parameters.expectedNames = {"XYPad X", "XYPad Y", "XYPad Lock"};
    parameters.paramNames = attributes.paramNames;
    parameters.paramIds = attributes.paramIds;
    parameters.generator = shared.mGenerator;
    auto pad = std::make_unique<XYPad>(name, parameters);
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // Without the attribute mForceLock stays true and the pin is shown permanently. The text must
    // start with a number, since std::stoi throws otherwise.
    if (const auto* forceLock = XMLUtils::GetAttribute("force-lock", node, style))
        pad->mForceLock = std::stoi(forceLock->value()) != 0;
    if (const auto* jump = XMLUtils::GetAttribute("jump-to-mouse", node, style))
        pad->mJumpToMouse = xml_tools::GetBoolAttributeValue(jump->value(), "jump-to-mouse", name);
    return pad;
}

float XYPad::RoleValue(Role role)
{
    const auto& entries = GetEntries();
    const auto index = static_cast<std::size_t>(role);
    // A pad declared without a lock parameter ends here for kLock and so counts as unlocked.
    if (index >= entries.size() || !entries[index].controller)
        return 0.0f;
    return entries[index].controller->GetValue();
}

void XYPad::SetRoleValue(Role role, float value)
{
    const auto& entries = GetEntries();
    const auto index = static_cast<std::size_t>(role);
    if (index < entries.size() && entries[index].controller)
        entries[index].controller->SetValue(false, value);
}

bool XYPad::RegisterSlotImpl(const std::string& name)
{
    if (name == "ForceLock") {
        RegisterSlot(name, DeclarativeUI::e_void_int, std::function<void(int)>([this](int on) { ForceLock(on); }));
        return true;
    }
    if (name == "OpenOrClosePin") {
        RegisterSlot(name, DeclarativeUI::e_void_int,
                     std::function<void(int)>([this](int open) { OpenOrClosePin(open); }));
        return true;
    }
    return SmartComponent::RegisterSlotImpl(name);
}

void XYPad::ForceLock(int on)
{
    // The flag is kept even before the pin exists; UpdateAfterChildrenLoading applies it then.
    // Switching it off leaves the pin visible while the lock parameter is non-zero.
    mForceLock = on != 0;
    if (mPin != nullptr)
        mPin->setVisible(on != 0 || IsLocked());
}

void XYPad::OpenOrClosePin(int open)
{
    if (mPin == nullptr)
        return;
    if (open != 0)
        mPin->setVisible(true);
    else if (!mForceLock && !IsLocked())
        mPin->setVisible(false);
}

void XYPad::PositionToValues(int x, int y, float& outX, float& outY) const
{
    const int pw = mPin != nullptr ? mPin->getWidth() : 0;
    const int ph = mPin != nullptr ? mPin->getHeight() : 0;
    outX = Fraction(x, pw, getWidth());
    outY = 1.0f - Fraction(y, ph, getHeight());
}

void XYPad::UpdatePinPosition()
{
    if (mPin == nullptr)
        return;
    mX = RoleValue(kX);
    mY = RoleValue(kY);
    const int pw = mPin->getWidth();
    const int ph = mPin->getHeight();
    const int left = static_cast<int>(static_cast<float>(getWidth() - pw) * mX);
    // Pixel Y grows downwards, so the value is measured up from the bottom. With a pad of 220, a
    // pin of 20 and mY = 0.25 the top is 220 - 20 - 50 = 150; a value of 1 gives 0.
    const int top = getHeight() - ph - static_cast<int>(static_cast<float>(getHeight() - ph) * mY);
    mPin->setTopLeftPosition(left, top);
}

juce::Point<int> XYPad::GetPinPopupPosition() const
{
    if (mPin == nullptr)
        return {};
    return {mPin->getRight(), mPin->getY() + mPin->getHeight() / 2};
}

void XYPad::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    const std::string pinName = name + kPinSuffix;
    mPin = FindChild(pinName, false);
    if (mPin == nullptr)
        throw CException("XYPad " + name + ": needs to have a Pin smartcomponent called \"" + pinName + "\" inside it.",
                         __FILE__, __LINE__);
    const std::string hoverName = name + kPinHoverSuffix;
    mPinHover = mPin->FindChild(hoverName, true);
    if (mPinHover == nullptr)
        OLOG("gui", CLog::kWarning, "XYPad " + name +
                                         " has no hovered pin overlay, if you want to add one, put a smartcomponent "
                                         "called \"" + hoverName + "\"");
    // Clicks on the pin must reach the pad, which does the dragging. The pin therefore gets its
    // enter and exit calls from SetPinHovered.
    mPin->setInterceptsMouseClicks(false, false);
    if (!mForceLock)
        mPin->setVisible(false);
    // The builder placed the pin at its XML position after the last layout.
    UpdatePinPosition();
}

void XYPad::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // Must follow the base layout, so that the pin ends up where its values put it for the new
    // size.
    UpdatePinPosition();
}

void XYPad::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const auto& ids = mParamIds;
    if (id == DeclarativeUI::kNoParamId)
        return;
    if (id == ids[kX] || id == ids[kY]) {
        UpdatePinPosition();
    } else if (id == ids[kLock]) {
        // Under a forced lock the pin stays visible whatever the lock parameter says.
        if (mPin != nullptr && !mForceLock)
            mPin->setVisible(IsLocked());
    }
}

bool XYPad::IsPinUnder(juce::Point<int> position) const
{
    // Tests the bounds alone, so a hidden pin can be hovered as well.
    return mPin != nullptr && mPin->getBoundsInParent().contains(position);
}

void XYPad::SetPinHovered(bool hovered)
{
    mPinHovered = hovered;
    if (mPinHover != nullptr)
        mPinHover->setVisible(hovered);
    if (mPin != nullptr) {
        // The event is made for the pin because the pad's own event carries pad coordinates.
        const juce::MouseEvent event = MakeSyntheticMouseEvent(*mPin);
        if (hovered)
            mPin->mouseEnter(event);
        else
            mPin->mouseExit(event);
    }
    repaint();
}

bool XYPad::UpdateHover(const juce::MouseEvent& e)
{
    const bool under = IsPinUnder(e.getPosition());
    // Acting on changes alone keeps repeated mouse moves from sending the pin repeated enter or
    // exit calls.
    if (under == mPinHovered)
        return false;
    SetPinHovered(under);
    return true;
}

void XYPad::MoveToMouse(const juce::MouseEvent& e)
{
    float x = 0.0f;
    float y = 0.0f;
    PositionToValues(e.x, e.y, x, y);
    SetRoleValue(kX, x);
    SetRoleValue(kY, y);
    UpdatePinPosition();
}

void XYPad::mouseDown(const juce::MouseEvent& e)
{
    if (mPin != nullptr)
        mPin->setVisible(true);
    if (mJumpToMouse)
        MoveToMouse(e);
    SmartComponent::mouseDown(e);
    // Has to come after the jump: the pin is then already under the mouse, so the press counts as
    // a grab. Without jumping, mDraggingPin becomes true just for a press on the pin, and
    // mouseDrag ignores the rest.
    UpdateHover(e);
    mDraggingPin = mPinHovered;
}

void XYPad::mouseDrag(const juce::MouseEvent& e)
{
    if (mJumpToMouse || mDraggingPin)
        MoveToMouse(e);
    SmartComponent::mouseDrag(e);
}

void XYPad::mouseUp(const juce::MouseEvent& e)
{
    if (mPin != nullptr && !mForceLock && !IsLocked())
        mPin->setVisible(false);
    SmartComponent::mouseUp(e);
    UpdateHover(e);
    mDraggingPin = false;
}

void XYPad::mouseEnter(const juce::MouseEvent& e)
{
    UpdateHover(e);
    SmartComponent::mouseEnter(e);
}

void XYPad::mouseExit(const juce::MouseEvent& e)
{
    // A drag may leave the pad without losing the highlight; mouseUp recomputes the hover state
    // from the release position.
    if (mPinHovered && !mDraggingPin)
        SetPinHovered(false);
    SmartComponent::mouseExit(e);
}

void XYPad::mouseMove(const juce::MouseEvent& e)
{
    // SetPinHovered already tells the pin of the change.
    UpdateHover(e);
}

} // namespace Ondrel::JuceOndrelLib
