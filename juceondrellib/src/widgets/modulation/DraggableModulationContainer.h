#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

// "draggable_modulation_container": the panel area above the modulation
// sources that runs their drag-and-drop operations, links every source below
// it once its children are built, ends a source's drag state when the
// operation ends, and carries "FocusedSrc" (the source under the pointer, -1
// for none). Message thread only.
class DraggableModulationContainer : public DeclarativeUI::SmartComponent, public juce::DragAndDropContainer {
public:
    explicit DraggableModulationContainer(const std::string& name);
    ~DraggableModulationContainer() override;

    static std::unique_ptr<DraggableModulationContainer> Create(const rapidxml::xml_node<char>* node,
                                                                const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& details) override;

    void EmitFocusedSource(int source);

private:
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mFocusedSource;
};

} // namespace Ondrel::JuceOndrelLib
