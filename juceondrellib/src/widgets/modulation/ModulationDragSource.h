#pragma once

#include "DeclarativeUI/component/MouseEnterGroup.h"
#include "widgets/buttons/Button.h"
#include "widgets/modulation/IDragSource.h"
#include "widgets/modulation/IModulationEditor.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class DraggableModulationContainer;
class ModulationDragSourceDisplay;

// "modulation_drag_source": the button of one modulation source. A click is
// a button click; a drag held for 150 ms starts a drag-and-drop of the
// enclosing container with the display child (or the source itself) as the
// dragged component. Hovering opens the named destination editor beside it
// and reports the focused source through the container; another source held
// over it for 300 ms emits "IsDraggedOverByASource". Message thread only.
class ModulationDragSource : public Button,
                             public MouseEnterGroup,
                             public juce::MultiTimer,
                             public IDragSource,
                             public IModulationEditor::OwnerComp,
                             public juce::DragAndDropTarget {
public:
    static constexpr int kDragTimer = 0;
    static constexpr int kDraggedOverTimer = 1;
    static constexpr int kDragDelayMs = 150;
    static constexpr int kDraggedOverDelayMs = 300;

    // Throws "Attribute (source-index) required not defined" without "source-index".
    ModulationDragSource(const std::string& name, const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    ~ModulationDragSource() override;

    static std::unique_ptr<ModulationDragSource> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                        DeclarativeUI::SShared& shared);

    // IDragSource
    uint8_t GetSourceIndex() const override { return mSourceIndex; }
    void DragEnded() override;
    bool IsDraggedOver(juce::Component* target) const override;

    // Mouse and the group
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void OnGroupEnter(const juce::MouseEvent& e) override;
    void OnGroupExit(const juce::MouseEvent& e) override;
    void timerCallback(int id) override;

    // IModulationEditor::OwnerComp
    bool IsMouseOverGroup() const override { return mMouseOverGroup; }
    int GetIndex() const override { return mSourceIndex; }
    juce::Rectangle<int> GetOwnerArea() const override;
    juce::Component* GetComponent() override { return this; }

    // Being dragged over by a source.
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;

    void SetContainer(DraggableModulationContainer* container) { mContainer = container; }
    DraggableModulationContainer* GetContainer() const { return mContainer; }
    ModulationDragSourceDisplay* GetDisplay() const { return mDisplay; }
    IModulationEditor* GetDestinationEditor() const { return mDestinationEditor; }
    bool IsDragging() const { return mDragging; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;

private:
    void StartDrag();
    void EmitFocused(int source);

    uint8_t mSourceIndex;
    bool mDragging = false;
    juce::Point<int> mLastDragPosition;
    ModulationDragSourceDisplay* mDisplay = nullptr;
    DraggableModulationContainer* mContainer = nullptr;
    std::string mDestinationEditorName;
    IModulationEditor* mDestinationEditor = nullptr;
    bool mMouseOverGroup = false;
    bool mShowDisplayOnHover;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mDraggedOverBySource;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mIsDragging;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mStartDragging;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mStopDragging;
};

} // namespace Ondrel::JuceOndrelLib
