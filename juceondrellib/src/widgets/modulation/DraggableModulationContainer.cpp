/*
 * Connects the modulation sources below this component to the drag-and-drop container that serves
 * them. After the children are built, a recursive walk hands each ModulationDragSource a pointer
 * to the container. When a drag finishes, the source it came from is told so, whichever way it
 * ended.
 */
#include "widgets/modulation/DraggableModulationContainer.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "widgets/modulation/IDragSource.h"
#include "widgets/modulation/ModulationDragSource.h"

#include <functional>

namespace Ondrel::JuceOndrelLib {

DraggableModulationContainer::DraggableModulationContainer(const std::string& name)
    : SmartComponent(name), mFocusedSource(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>())
{
    RegisterSignal("FocusedSrc", DeclarativeUI::e_void_int, mFocusedSource.get());
}

DraggableModulationContainer::~DraggableModulationContainer() = default;

std::unique_ptr<DraggableModulationContainer> DraggableModulationContainer::Create(const rapidxml::xml_node<char>*,
                                                                                  const std::string& name,
                                                                                  DeclarativeUI::SShared&)
{
    return std::make_unique<DraggableModulationContainer>(name);
}

void DraggableModulationContainer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // A std::function is used so that the lambda can call itself; the walk goes on below a source
    // too, so nested sources are linked at any depth.
    const std::function<void(const SmartComponent&)> link = [&](const SmartComponent& parent) {
        for (const SmartChildEntry& entry : parent.GetSmartChildren()) {
            if (auto* source = dynamic_cast<ModulationDragSource*>(entry.child.get()))
                source->SetContainer(this);
            link(*entry.child);
        }
    };
    link(*this);
}

void DraggableModulationContainer::dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& details)
{
    // The source component is held weakly and may be gone by now; the cast then gives null, as it
    // does for a component that is not an IDragSource.
    if (auto* source = dynamic_cast<IDragSource*>(details.sourceComponent.get()))
        source->DragEnded();
}

void DraggableModulationContainer::EmitFocusedSource(int source)
{
    (*mFocusedSource)(source);
}

} // namespace Ondrel::JuceOndrelLib
