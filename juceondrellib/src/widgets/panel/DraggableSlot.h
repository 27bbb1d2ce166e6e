#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponentMouseGroup.h"
#include "xml/XmlForward.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class DraggableSlotContainer;

// "draggable_slot": one stage of a DraggableSlotContainer, known by its
// "slot-index" (0 to 255, a byte of the processing order). It is dragged by
// its body, or only by the components named in "drag-handles" when there are
// any; "<name>_Drag_and_Drop_Style" is shown in the drag image only. Another
// slot dragged over it takes its place. Message thread only.
class DraggableSlot : public juce::DragAndDropTarget,
                      public DeclarativeUI::SmartComponentMouseGroup,
                      public DeclarativeUI::ISmartComponentListener {
public:
    DraggableSlot(const std::string& name, uint8_t slotIndex, std::vector<std::string> handleNames,
                  DeclarativeUI::SShared* shared);
    ~DraggableSlot() override;

    // The creator of "draggable_slot" (errors throw Ondrel::CException).
    static std::unique_ptr<DraggableSlot> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDropped(const SourceDetails&) override {}

    void UpdateAfterChildrenLoading() override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* c, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* c, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* c, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* c, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* c) override;

    uint8_t GetSlotIndex() const { return mSlotIndex; }
    bool IsDragging() const { return mDragging; }
    DeclarativeUI::SmartComponent* GetDragAndDropStyle() const { return mDragAndDropStyle; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetDragHandles() const { return mDragHandles; }
    void SetContainer(DraggableSlotContainer* container) { mContainer = container; }
    // The drag has ended: normal cursor, not dragging.
    void Release();

private:
    void StartDrag();
    DeclarativeUI::SmartComponent* FindComponent(const std::string& componentName) const;

    DeclarativeUI::SmartComponent* mDragAndDropStyle = nullptr;
    bool mDragging = false;
    uint8_t mSlotIndex;
    DraggableSlotContainer* mContainer = nullptr;
    DeclarativeUI::SShared* mShared;
    std::vector<std::string> mDragHandleNames;
    std::vector<DeclarativeUI::SmartComponent*> mDragHandles;
};

} // namespace Ondrel::JuceOndrelLib
