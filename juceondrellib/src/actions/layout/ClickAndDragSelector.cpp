/*
 * Builds a selector from XML and runs each stroke through listener callbacks. The click callback
 * takes a value from the pressed child, the drag callback applies it to buttons and sends made-up
 * presses to sliders, and the mouse-up callback releases those sliders and puts their flags back.
 * mSelectionValue carries the state between them: below zero there is no stroke and drags are
 * ignored. Sliders are tracked in two target lists, picked by the olderFamily argument. Calls into
 * widgets may run callbacks that delete components, so stroke targets are held in SafePointers and
 * tested again after such calls.
 */
#include "ClickAndDragSelector.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/core/Slider.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// The strip slider's shown position as a press sees it: discrete values by index, reversed when it is.
float PressValue(Slider& slider)
{
    const DeclarativeUI::ParamId id = slider.GetMainParamId();
    if (slider.GetEntries().empty())
        return 0.0f;
    DeclarativeUI::IParameterController& controller = slider.GetParameterController(id);
    float v = controller.GetValue();
    // With steps set, the value becomes an item index and then a place on the step scale. With 4
    // items and 4 steps, 0.5 gives index 2 and so 2/3; 1.0 would give index 4, which the clamp
    // brings back to 3, and so 1. A single step would divide by zero and gives 0 instead.
    const int steps = slider.mNbDiscretizationSteps;
    if (steps > 0) {
        const int n = controller.GetItemCount();
        const int i = n < 1 ? 0 : std::clamp(static_cast<int>(v * static_cast<float>(n)), 0, n - 1);
        v = steps == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(steps - 1);
    }
    return slider.mReverse ? 1.0f - v : v;
}

// The point along the source's row at which a slider is looked for when none is under the pointer.
juce::Point<int> ProbePoint(ISlider& source, bool olderFamily, const juce::MouseEvent& inParent)
{
    const juce::Point<int> now = inParent.getPosition();
    const juce::Point<int> down = inParent.getMouseDownPosition();
    if (!olderFamily)
        return source.mDragDirection == ISliderAttribute::kHorizontal ? juce::Point<int>(down.x, now.y)
                                                                       : juce::Point<int>(now.x, down.y);
    // The cast holds because the drag callback passes olderFamily as true only together with a
    // Slider. Upright styles keep the height of the press and follow the pointer sideways: pressed
    // at (10, 50) with the pointer now at (80, 200), the probe is (80, 50). Lying styles do the
    // reverse, and other styles probe the parent's top-left corner.
    switch (static_cast<Slider&>(source).GetStyle()) {
    case Slider::kVerticalFader:
    case Slider::kVerticalBar:
    case Slider::kVerticalFaderAndBar:
    case Slider::kDraggableIcon:
        return {now.x, down.y};
    case Slider::kHorizontalFader:
    case Slider::kHorizontalBar:
    case Slider::kHorizontalFaderAndBar:
        return {down.x, now.y};
    default:
        return {0, 0};
    }
}

// A Slider is an ISlider too, so olderFamily narrows the match to Slider while the other family
// accepts both. A null component gives null.
ISlider* SliderOf(juce::Component* component, bool olderFamily)
{
    if (olderFamily)
        return dynamic_cast<Slider*>(component);
    return dynamic_cast<ISlider*>(component);
}

void SetTooltip(ISlider& slider, bool enabled)
{
    slider.mTooltipEnabled = enabled;
}

} // namespace

ClickAndDragSelector* ClickAndDragSelector::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    const std::string parentName = XMLUtils::GetRequiredAttributeString(shared, "parent-name", node);
    const auto found = shared.mComponents.find(parentName);
    if (found == shared.mComponents.end() || found->second == nullptr) {
        const auto* raw = node->first_attribute("parent-name");
        throw Ondrel::CException("Parentcomponent " + std::string(raw->value(), raw->value_size()) +
                                     " not found for ClickAndDragSelector " + name,
                                 __FILE__, __LINE__);
    }
    // Held by a unique_ptr until every child is in, so that a throw from the lookup or from
    // AddChild frees the half-built selector.
    auto selector = std::make_unique<ClickAndDragSelector>(name, found->second);
    DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, shared, "children",
        [&](rapidxml::xml_node<char>* child) {
            const std::string childName = XMLUtils::GetRequiredAttributeString(shared, "component", child);
            SmartComponent* component = selector->mParent->FindChild(childName, true);
            if (component == nullptr)
                throw Ondrel::CException("Child component " + childName + " not found for ClickAndDragSelector " +
                                             name,
                                         __FILE__, __LINE__);
            selector->AddChild(component);
        },
        0);
    return selector.release();
}

ClickAndDragSelector::ClickAndDragSelector(const std::string& name, SmartComponent* parent) : mParent(parent)
{
    this->name = name;
}

// The listener base unregisters from the children.
ClickAndDragSelector::~ClickAndDragSelector() = default;

void ClickAndDragSelector::AddChild(SmartComponent* child)
{
    // The stroke's value is taken in the click callback. A child that clicked only on release
    // would send its drags while mSelectionValue is still -1, and they would all be dropped. The
    // check comes before any change, so a refused child is left untouched.
    if (!child->mClickOnMouseDown)
        throw Ondrel::CException("Button " + child->getName().toStdString() +
                                     " should be istrigonmousedown=\"1\" to be used on ClickAndDragSelector",
                                 __FILE__, __LINE__);
    // The target is looked up by pointer position, so the pointer has to travel over the
    // neighbours during a drag.
    if (auto* slider = dynamic_cast<ISlider*>(child))
        slider->mUnboundedDrag = false;
    mChildren.push_back(child);
    child->AddListener(this);
}

void ClickAndDragSelector::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    // The selector's own presses on its targets are no new strokes.
    if (mPressing || mParent == nullptr || component == nullptr)
        return;
    const std::string who = component->getName().toStdString();
    if (auto* button = dynamic_cast<Button*>(component)) {
        mSelectionValue = button->GetToggleState() ? 1.0f : 0.0f;
        OLOG("gui", CLog::kDebug, "Click on button ", who, " on the ClickAndDragSelector : ", mSelectionValue);
        return;
    }
    auto* slider = dynamic_cast<ISlider*>(component);
    if (slider == nullptr)
        return;
    // The press sets these flags itself and records the same values in mSource, from which the
    // mouse-up writes them back after DriveSliders has changed them.
    slider->mDragTakenOver = false;
    mSource = Visited{slider, false, true};
    float v = 0.0f;
    if (auto* strip = dynamic_cast<Slider*>(slider)) {
        mSource.jumpOnlyAwayFromThumb = strip->mJumpOnlyAwayFromThumb = true;
        v = PressValue(*strip);
    } else {
        v = slider->GetEntries().empty() ? 0.0f : slider->GetParameterController(slider->GetMainParamId()).GetValue();
        v = slider->mReverse ? 1.0f - v : v;
    }
    // For sliders the value mainly marks the stroke as running, since each target is pressed at
    // the pointer. It still counts for a button the stroke passes over: above 0 switches it on,
    // exactly 0 switches it off.
    mSelectionValue = v;
    OLOG("gui", CLog::kDebug, "Click on slider ", who, " on the ClickAndDragSelector : ", mSelectionValue);
}

void ClickAndDragSelector::onSmartComponentMouseDrag(SmartComponent* source, const juce::MouseEvent& e)
{
    // Drags outside a stroke (its press was on nothing the selector knows) set nothing.
    if (source == nullptr || mParent == nullptr || mSelectionValue < 0.0f)
        return;
    const juce::MouseEvent inParent = e.getEventRelativeTo(mParent);
    juce::Component* hit = mParent->getComponentAt(inParent.getPosition());
    // Switching a button can run callbacks that delete the source or reset mParent, hence the test
    // after it.
    const juce::Component::SafePointer<SmartComponent> alive(source);
    auto* button = dynamic_cast<Button*>(hit);
    const bool on = mSelectionValue > 0.0f;
    // Only a button in the other state is touched, so resting on one over many drag events sets it
    // and updates its model once.
    if (button != nullptr && button->GetToggleState() != on) {
        OLOG("gui", CLog::kInfo, "Drag on button ", source->getName().toStdString(), "->",
             button->getName().toStdString(), " on the ClickAndDragSelector : ", mSelectionValue);
        button->SetToggleState(on);
        if (auto* controlled = dynamic_cast<ButtonControlled*>(button))
            controlled->UpdateModelFromView();
        if (alive == nullptr || mParent == nullptr)
            return;
    }
    if (auto* strip = dynamic_cast<Slider*>(source))
        DriveSliders(*strip, true, hit, e);
    else if (auto* slider = dynamic_cast<ISlider*>(source))
        DriveSliders(*slider, false, hit, e);
}

ISlider* ClickAndDragSelector::FindTarget(ISlider& source, bool olderFamily, juce::Component* hit,
                                          const juce::MouseEvent& e) const
{
    Targets const& targets = olderFamily ? mSliders : mISliders;
    // With shift held, the stroke stays on the last target wherever the pointer goes; the slider
    // under the pointer counts only while there is no last one.
    if (e.mods.isShiftDown())
        return targets.last != nullptr ? targets.last.getComponent() : SliderOf(hit, olderFamily);
    if (ISlider* under = SliderOf(hit, olderFamily))
        return under;
    const juce::MouseEvent inParent = e.getEventRelativeTo(mParent);
    if (ISlider* probed = SliderOf(mParent->getComponentAt(ProbePoint(source, olderFamily, inParent)), olderFamily))
        return probed;
    // Off every slider, and with nothing at the probe point, the last target goes on following the
    // pointer. It is null if the stroke has had none in this family or if that slider was deleted.
    return targets.last.getComponent();
}

void ClickAndDragSelector::DriveSliders(ISlider& source, bool olderFamily, juce::Component* hit,
                                        const juce::MouseEvent& e)
{
    ISlider* target = FindTarget(source, olderFamily, hit, e);
    if (target == nullptr)
        return;
    const juce::Component::SafePointer<ISlider> alive(target);
    // The stroke leaves the pressed slider. Remember has to run before the target's flags are
    // changed below, or the release would put back the changed ones.
    if (target != &source) {
        mStrokeSwitched = true;
        source.mDragTakenOver = true;
        SetTooltip(source, false);
        SetTooltip(*target, false);
        Remember(*target, olderFamily);
        source.mouseExit(e);
        if (alive == nullptr)
            return;
    }
    // Until the first switch the source handles its own drag and nothing is pressed here.
    // Afterwards every drag presses the target, the source included: going from A to B and back to
    // A presses A as well, because JUCE's own drags to it are marked as taken over.
    if (mStrokeSwitched) {
        if (olderFamily) {
            target->mDragTakenOver = true;
            static_cast<Slider*>(target)->mJumpOnlyAwayFromThumb = false;
        } else {
            source.mDragTakenOver = true;
        }
        Press(*target, e);
        if (alive == nullptr)
            return;
        SetTooltip(*target, false);
    }
    (olderFamily ? mSliders : mISliders).last = target;
}

void ClickAndDragSelector::Remember(ISlider& slider, bool olderFamily)
{
    // Each slider is recorded once per stroke. A second record on coming back to it would hold the
    // flags the stroke had set, and the release would make them permanent.
    std::vector<Visited>& visited = (olderFamily ? mSliders : mISliders).visited;
    const bool known = std::any_of(visited.begin(), visited.end(),
                                   [&slider](const Visited& entry) { return entry.slider == &slider; });
    if (known)
        return;
    auto* strip = dynamic_cast<Slider*>(&slider);
    visited.push_back(Visited{&slider, slider.mDragTakenOver, strip == nullptr || strip->mJumpOnlyAwayFromThumb});
}

void ClickAndDragSelector::Press(ISlider& slider, const juce::MouseEvent& e)
{
    // The press may report a click to this selector; the flag makes onSmartComponentClicked ignore
    // it, so the stroke keeps its value and source.
    mPressing = true;
    slider.mouseDown(e.getEventRelativeTo(&slider));
    mPressing = false;
}

void ClickAndDragSelector::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& e)
{
    // The mouseUp calls below may be reported back here; the flag stops a nested release from
    // wiping the stroke state halfway through.
    if (mReleasing)
        return;
    mReleasing = true;
    for (Targets* targets : {&mSliders, &mISliders}) {
        // Taken first: a release may end in a callback that starts another stroke.
        const std::vector<Visited> visited = std::exchange(targets->visited, {});
        for (const Visited& entry : visited) {
            if (entry.slider == nullptr)
                continue;
            ISlider& slider = *entry.slider;
            slider.mouseUp(e.getEventRelativeTo(&slider));
            // The release may have deleted the slider, so the pointer is tested again before its
            // flags are written.
            if (entry.slider == nullptr)
                continue;
            SetTooltip(slider, true);
            slider.mDragTakenOver = entry.dragTakenOver;
            if (auto* strip = dynamic_cast<Slider*>(&slider))
                strip->mJumpOnlyAwayFromThumb = entry.jumpOnlyAwayFromThumb;
        }
    }
    // The source gets no mouseUp from here, since JUCE delivers the real release to it.
    // DriveSliders never remembers it either, so its flags come back from mSource.
    if (mSource.slider != nullptr) {
        mSource.slider->mDragTakenOver = mSource.dragTakenOver;
        if (auto* strip = dynamic_cast<Slider*>(mSource.slider.getComponent()))
            strip->mJumpOnlyAwayFromThumb = mSource.jumpOnlyAwayFromThumb;
    }
    mReleasing = false;
    ForgetStroke();
    if (auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(component))
        bound->mTooltipEnabled = true;
}

// Back to the state between strokes. mPressing and mReleasing are left alone because the calls
// that set them also clear them.
void ClickAndDragSelector::ForgetStroke()
{
    mSelectionValue = -1.0f;
    mStrokeSwitched = false;
    mSliders = {};
    mISliders = {};
    mSource = {};
}

// Whichever component is deleted, the whole selector goes quiet: without mParent, clicks and drags
// return at once. The raw child pointers are dropped so that none is left dangling.
void ClickAndDragSelector::onSmartComponentDeleted(SmartComponent*)
{
    mParent = nullptr;
    mChildren.clear();
    ForgetStroke();
}

} // namespace Ondrel::JuceOndrelLib
