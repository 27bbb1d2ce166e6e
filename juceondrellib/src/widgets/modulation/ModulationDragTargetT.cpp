/*
 * Adds a hover delay for modulation drags to one of three widget types. Create reads the view, the
 * delay and, for a button, the toggle attributes, and builds the matching instantiation. When a
 * modulation source enters, itemDragEnter emits the signal at once or starts the timer;
 * timerCallback emits it when the delay has passed, and itemDragExit cancels it.
 */
#include "widgets/modulation/ModulationDragTargetT.h"

#include "log/CException.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponentMouseGroup.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonAttributes.h"
#include "widgets/modulation/IDragSource.h"

namespace Ondrel::JuceOndrelLib {

namespace {

// Accepts a drag only if the dragged component implements IDragSource; a component deleted
// meanwhile reads as null and is refused.
bool IsModulationDrag(const juce::DragAndDropTarget::SourceDetails& details)
{
    return dynamic_cast<IDragSource*>(details.sourceComponent.get()) != nullptr;
}

} // namespace

template <class View>
ModulationDragTargetT<View>::ModulationDragTargetT(const std::string& name, int delayMs) : View(name), mDelayMs(delayMs)
{
    DeclarativeUI::MakeOwnedSignal(mDraggedOver, *this, "IsDraggedOverByASource", DeclarativeUI::e_void_void);
}

// Button's constructor takes a second argument, which the general template does not pass, hence
// this specialization. It has to be declared before the explicit instantiations at the end.
template <>
ModulationDragTargetT<Button>::ModulationDragTargetT(const std::string& name, int delayMs)
    : Button(name, 1), mDelayMs(delayMs)
{
    DeclarativeUI::MakeOwnedSignal(mDraggedOver, *this, "IsDraggedOverByASource", DeclarativeUI::e_void_void);
}

template <class View>
ModulationDragTargetT<View>::~ModulationDragTargetT()
{
    stopTimer();
}

// The result depends on the "view" attribute and not on the View of the class it is called on, so
// each instantiation can create all three kinds.
template <class View>
std::unique_ptr<DeclarativeUI::SmartComponent> ModulationDragTargetT<View>::Create(const rapidxml::xml_node<char>* node,
                                                                                  const std::string& name,
                                                                                  DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const std::string view = XMLUtils::GetAttributeString(shared, "view", node, style, "button");
    const int delay = XMLUtils::GetAttribute<int>("timer-delay", node, style, shared.mNumericConstants, 300, 2147483647);
    if (view == "button") {
        const ButtonAttributes toggles = GetToggleAttribute(node, shared);
        auto button = std::make_unique<ModulationDragTargetT<Button>>(name, delay);
        button->SetToggleAttributes(toggles);
        return button;
    }
    if (view == "smartcomponentmousegroup")
        return std::make_unique<ModulationDragTargetT<DeclarativeUI::SmartComponentMouseGroup>>(name, delay);
    if (view == "smartcomponent")
        return std::make_unique<ModulationDragTargetT<DeclarativeUI::SmartComponent>>(name, delay);
    throw Ondrel::CException("[ModulationDragTarget] Unsupported view: " + view +
                                 ". You might need to implement it in ModulationDragTarget file first.",
                             "Create", 25);
}

template <class View>
void ModulationDragTargetT<View>::timerCallback()
{
    // juce::Timer repeats, so without this stop the signal would be emitted again after each
    // further delay.
    stopTimer();
    DeclarativeUI::EmitOwnedSignal(mDraggedOver);
}

template <class View>
bool ModulationDragTargetT<View>::isInterestedInDragSource(const SourceDetails& details)
{
    return IsModulationDrag(details);
}

template <class View>
void ModulationDragTargetT<View>::itemDragEnter(const SourceDetails& details)
{
    if (!IsModulationDrag(details))
        return;
    // A delay of 0 emits inside this call, while 300 waits for timerCallback.
    if (mDelayMs <= 0)
        DeclarativeUI::EmitOwnedSignal(mDraggedOver);
    else
        startTimer(mDelayMs);
}

template <class View>
void ModulationDragTargetT<View>::itemDragExit(const SourceDetails&)
{
    // Leaving early, say after 200 of 300 ms, drops the countdown; the next entry starts again
    // from the full delay.
    stopTimer();
}

// A drop changes nothing, not even a running count.
template <class View>
void ModulationDragTargetT<View>::itemDropped(const SourceDetails&)
{
}

// The member definitions live in this .cpp, so other sources can only link against the views
// instantiated here. Adding a view takes a line here and a branch in Create.
template class ModulationDragTargetT<Button>;
template class ModulationDragTargetT<DeclarativeUI::SmartComponentMouseGroup>;
template class ModulationDragTargetT<DeclarativeUI::SmartComponent>;

} // namespace Ondrel::JuceOndrelLib
