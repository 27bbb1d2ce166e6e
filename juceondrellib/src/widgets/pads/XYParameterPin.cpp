/*
 * Moves itself inside its parent to show two parameters, and writes them when dragged. A drag
 * turns the pin's top-left into fractions of the free space, sends them to the controllers and
 * calls UpdatePosition, which reads the values back and places the pin at once. A model change
 * takes the same route but may glide: UpdatePosition then records start, target and time and
 * starts the timer, and StepGlide works out the position from the time elapsed. With
 * reset-from-parent set, a double click on the parent resets the pin as well.
 */
#include "widgets/pads/XYParameterPin.h"

#include "log/CException.h"
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "widgets/pads/XYParameterPinTimer.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace Ondrel::JuceOndrelLib {

namespace {

// position / span clamped to 0..1; 0 when the pin fills the span.
float Fraction(int position, int span)
{
    return span == 0 ? 0.0f : std::clamp(static_cast<float>(position) / static_cast<float>(span), 0.0f, 1.0f);
}

} // namespace

XYParameterPin::XYParameterPin(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                               const std::vector<DeclarativeUI::ParamId>& ids)
    : SmartComponent(name), IViewControlled(generator, ids, this)
{
    // The qualifier is needed because the constructor's own parameter is also called name.
    ISmartComponentListener::name = name + "_Listener";
}

XYParameterPin::~XYParameterPin()
{
    // Undoes the registration from InitAfterAllGUILoaded, so the parent is not left with a pointer
    // to a destroyed listener. The timer was built with a pointer to this pin and goes before the
    // pin's members do.
    if (mListening && mParent != nullptr)
        mParent->RemoveListener(this);
    mTimer.reset();
}

std::unique_ptr<XYParameterPin> XYParameterPin::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const auto attributes = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const auto ids = DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    if (ids.size() < 2)
        throw CException("XYParameterPin " + name + ": needs to have at least X and Y params.", __FILE__, __LINE__);
    auto pin = std::make_unique<XYParameterPin>(name, shared.mGenerator, ids);
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    if (const auto* time = XMLUtils::GetAttribute("time-ms", node, style)) {
        // A negative time would never end its glide: it means no glide.
        pin->mGlideMs = std::max(std::stoi(time->value()), 0);
        pin->mTimer = std::make_unique<XYParameterPinTimer>(pin.get());
    }
    if (const auto* reset = XMLUtils::GetAttribute("reset-from-parent", node, style))
        pin->mResetFromParent =
            XMLUtils::ResolveConstantReference(reset->value(), "reset-from-parent", name, shared.mNumericConstants);
    DeclarativeUI::AttachComponent(pin.get(), pin.get(), shared.mParamTooltipRegistry, attributes);
    return pin;
}

DeclarativeUI::SmartComponent* XYParameterPin::Parent()
{
    // Looked up on demand because layout and drags may need the parent before
    // InitAfterAllGUILoaded. A failed lookup is repeated at the next call.
    if (mParent == nullptr)
        mParent = dynamic_cast<DeclarativeUI::SmartComponent*>(getParentComponent());
    return mParent;
}

void XYParameterPin::SetAxis(int index, float value)
{
    if (auto& controller = GetEntries()[static_cast<std::size_t>(index)].controller)
        controller->SetValue(false, value);
}

void XYParameterPin::UpdatePosition(bool glide)
{
    DeclarativeUI::SmartComponent* parent = Parent();
    const auto& entries = GetEntries();
    mX = entries[0].controller ? entries[0].controller->GetValue() : 0.0f;
    mY = entries[1].controller ? entries[1].controller->GetValue() : 0.0f;
    juce::Point<int> target;
    if (parent != nullptr) {
        const int w = parent->getWidth();
        const int h = parent->getHeight();
        // The pin's own size is taken off first, so values 0 to 1 keep it inside the parent. With
        // a parent of 220 x 220, a pin of 20 x 20, X = 0.5 and Y = 0.25 the target is 100, 220 -
        // (20 + 50) = 150.
        target = {static_cast<int>(static_cast<float>(w - getWidth()) * mX),
                  h - (getHeight() + static_cast<int>(static_cast<float>(h - getHeight()) * mY))};
    }
    // mPlaced makes the first placement a jump, so the pin does not slide in from wherever it was
    // created.
    if (mGlideMs != 0 && glide && mPlaced && mTimer != nullptr) {
        // Starting from the current position lets a new value arriving in mid-glide redirect the
        // pin without a jump.
        mGlideStart = getPosition();
        mGlideTarget = target;
        mGlideStartTime = mClock.Now();
        mTimer->stopTimer();
        mTimer->startTimer(XYParameterPinTimer::kPeriodMs);
        return;
    }
    mPlaced = true;
    mGlideTarget = target;
    setTopLeftPosition(target);
}

bool XYParameterPin::StepGlide()
{
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(mClock.Now() - mGlideStartTime).count();
    // With a time of 200 ms, 50 ms elapsed give t = 0.25, so a glide from 40 to 100 stands at 30 +
    // 25 = 55. From t = 1 on the stored target is used itself, which keeps rounding out of the
    // final position.
    const double t = mGlideMs > 0 ? static_cast<double>(elapsed) / mGlideMs : 1.0;
    if (t >= 1.0) {
        setTopLeftPosition(mGlideTarget);
        return true;
    }
    const auto along = [t](int start, int end) { return static_cast<int>(start * (1.0 - t) + end * t); };
    setTopLeftPosition(along(mGlideStart.x, mGlideTarget.x), along(mGlideStart.y, mGlideTarget.y));
    return false;
}

bool XYParameterPin::IsGliding() const
{
    return mTimer != nullptr && mTimer->isTimerRunning();
}

void XYParameterPin::InitAfterAllGUILoaded(DeclarativeUI::SShared&)
{
    mParent = dynamic_cast<DeclarativeUI::SmartComponent*>(getParentComponent());
    // mListening prevents a second registration if this is called again.
    if (mParent != nullptr && mResetFromParent && !mListening) {
        mParent->AddListener(this);
        mListening = true;
    }
}

void XYParameterPin::mouseDown(const juce::MouseEvent& e)
{
    mDragStart = getPosition();
    SmartComponent::mouseDown(e);
}

void XYParameterPin::mouseDrag(const juce::MouseEvent& e)
{
    if (DeclarativeUI::SmartComponent* parent = Parent()) {
        // The offset counts from the press, so the pin keeps the point where it was grabbed and
        // rounding does not add up over the drag. Started at left 100 and dragged 50 right, a pin
        // of 20 in a parent of 220 gives 150 / 200 = 0.75.
        const juce::Point<int> topLeft = mDragStart + e.getOffsetFromDragStart();
        mX = Fraction(topLeft.x, parent->getWidth() - getWidth());
        mY = 1.0f - Fraction(topLeft.y, parent->getHeight() - getHeight());
    }
    SetAxis(0, mX);
    SetAxis(1, mY);
    // Places the pin from what the controllers now hold, without a glide, so that it keeps up with
    // the mouse.
    UpdatePosition(false);
    SmartComponent::mouseDrag(e);
}

void XYParameterPin::mouseDoubleClick(const juce::MouseEvent& e)
{
    const auto& first = GetEntries()[0];
    const bool learning = first.midiAssignable.IsMidiLearnOn() || first.midiAssignable.IsLearnTargetSelected() ||
                          first.midiAssignable.IsAssignmentActive();
    // The first axis decides for both: its MIDI learn state or a controller that is not resetable
    // blocks the reset of Y too.
    if (!learning && first.controller && first.controller->IsResetable()) {
        for (int axis = 0; axis < 2; ++axis)
            if (auto& controller = GetEntries()[static_cast<std::size_t>(axis)].controller)
                controller->SetValue(false, controller->GetDefaultValue());
        UpdatePosition(false);
    }
    SmartComponent::mouseDoubleClick(e);
}

void XYParameterPin::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    // Double clicks reported for components other than the parent are ignored.
    if (component != nullptr && component == mParent)
        mouseDoubleClick(e);
}

void XYParameterPin::mouseEnter(const juce::MouseEvent& e)
{
    SmartComponent::mouseEnter(e);
    repaint();
}

void XYParameterPin::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    repaint();
}

void XYParameterPin::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    UpdatePosition(true);
}

void XYParameterPin::parentSizeChanged()
{
    // The position is derived from the parent's size, so it is recomputed, and at once rather than
    // by a glide.
    UpdatePosition(false);
}

void XYParameterPin::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    UpdatePosition(false);
}

void XYParameterPin::GetParamDisplayInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos)
{
    infos.clear();
    DeclarativeUI::ParamDisplayInfo info;
    // One entry covers both axes and carries the first parameter's id and name. Values of 0.5 and
    // 0.25 read "X:0.500, Y:0.250"; snprintf cuts off what would not fit the buffer.
    info.paramId = GetParamIdFromIdx(0);
    info.name = GetEntries()[0].controller ? GetEntries()[0].controller->GetName() : std::string();
    char text[30];
    std::snprintf(text, sizeof text, "X:%.3f, Y:%.3f", static_cast<double>(mX), static_cast<double>(mY));
    info.text = text;
    infos.push_back(std::move(info));
}

juce::Point<int> XYParameterPin::GetPinPopupPosition() const
{
    const juce::Component* parent = getParentComponent();
    if (mParent == nullptr || parent == nullptr)
        return getPosition();
    const juce::Component* top = getTopLevelComponent();
    // Combines the pin's right edge with the parent's top edge, both in top-level coordinates,
    // then divides by the scale: a right edge at 300 with scale 1.5 gives 200.
    const juce::Point<int> right = top->getLocalPoint(parent, juce::Point<int>(getRight(), 0));
    const juce::Point<int> parentTop = top->getLocalPoint(parent, juce::Point<int>(0, 0));
    const float scale = GetScale();
    return {static_cast<int>(static_cast<float>(right.x) / scale), static_cast<int>(static_cast<float>(parentTop.y) / scale)};
}

} // namespace Ondrel::JuceOndrelLib
