#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/lists/Flex.h"
#include "xml/XmlForward.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class DraggableSlot;

// "draggable_slot_container": a flex row (or column) whose "draggable_slot"
// children are the stages of a processing chain. The first parameter, a data
// parameter, holds the processing order: one byte per place naming the slot
// ("slot-index") shown there. Dragging a slot over another moves it to that
// place at once; the order parameter and, when listed, one discrete position
// parameter per slot (consecutive ids, slot-index order) follow every move
// without notification. "DraggableItemIndexChanged" carries the dragged
// slot's place when a drag ends. Message thread only.
class DraggableSlotContainer : public DeclarativeUI::Flex,
                               public DeclarativeUI::IViewControlled,
                               public juce::DragAndDropContainer {
public:
    DraggableSlotContainer(const std::string& name, std::size_t slotCount,
                           DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<DeclarativeUI::ParamId>& ids);
    ~DraggableSlotContainer() override;

    // The creator of "draggable_slot_container" (errors throw Ondrel::CException).
    static std::unique_ptr<DraggableSlotContainer> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                          DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void dragOperationStarted(const juce::DragAndDropTarget::SourceDetails& details) override;
    void dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& details) override;

    // Moves dragged to target's place (the slots between shift by one); false when either is not one of ours.
    bool MoveOver(DraggableSlot& dragged, DraggableSlot& target);
    bool Holds(const DraggableSlot& slot) const;

    const std::vector<DraggableSlot*>& GetSlots() const { return mSlots; }
    const std::vector<uint8_t>& GetOrder() const { return mOrder; }
    // The image the last drag showed.
    const juce::Image& GetDragImage() const { return mDragImage; }

private:
    void Relayout();
    void UpdatePositions();
    // The slots the order names, in its order, then the others as they stand.
    void Arrange(const std::vector<uint8_t>& order);
    void OrderFromSlots();
    void SetCachedRendering(bool on);

    std::size_t mNbSlots;
    std::vector<DraggableSlot*> mSlots;
    std::vector<uint8_t> mOrder;
    DeclarativeUI::ParamId mOrderParamId = DeclarativeUI::kNoParamId;
    DeclarativeUI::ParamId mFirstPositionParamId = DeclarativeUI::kNoParamId;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mItemIndexChangedSignal;
    juce::Image mDragImage;
};

} // namespace Ondrel::JuceOndrelLib
