/*
 * Keeps the slots of a processing chain in one sequence, mSlots, and mirrors it into a byte order
 * and the optional position parameters. Changes come from two sides: a new order from the model
 * passes a permutation check and Arrange, while a drag goes through MoveOver. Both then lay the
 * slots out by place and derive the position parameters from mOrder, so mOrder must be rebuilt
 * from mSlots before that last step. The two drag callbacks reorder nothing: they prepare the drag
 * image, switch cached drawing on and off and announce the final place.
 */
#include "widgets/panel/DraggableSlotContainer.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/panel/DraggableSlot.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <limits>
#include <numeric>

namespace Ondrel::JuceOndrelLib {

namespace {

[[noreturn]] void Fail(const std::string& message)
{
    throw Ondrel::CException("DraggableSlotContainer: " + message, __FILE__, __LINE__);
}

// True when order holds each value from 0 to size - 1 once. The range test comes first because
// seen[byte] would otherwise read past the end. {2, 0, 1} passes, {1, 1} fails on the second 1,
// {0, 2} fails because 2 is not below the size, and an empty order passes.
bool IsPermutation(const std::vector<uint8_t>& order)
{
    std::vector<bool> seen(order.size(), false);
    for (const uint8_t byte : order) {
        if (byte >= order.size() || seen[byte])
            return false;
        seen[byte] = true;
    }
    return true;
}

} // namespace

DraggableSlotContainer::DraggableSlotContainer(const std::string& name, std::size_t slotCount,
                                               DeclarativeUI::IParameterControllerGenerator* generator,
                                               const std::vector<DeclarativeUI::ParamId>& ids)
    : Flex(name), IViewControlled(generator, ids, this), mNbSlots(slotCount)
{
    if (ids.empty())
        Fail("missing mandatory parameter (processing order).");
    mOrderParamId = ids.front();
    const DeclarativeUI::IParameterController& order = GetParameterControllerAt(0);
    if (!order.IsDataParam())
        Fail("the first parameter must be a data (processing order).");
    // Fewer bytes than slots are accepted, since Arrange appends the slots that an order does not
    // name.
    if (order.GetDataSize() > mNbSlots)
        Fail("data size > number of slot. Should be " + std::to_string(mNbSlots) + " bytes.");
    // Position parameters are all or nothing: with 4 slots the list holds 1 id or 5. Only the
    // first position id is kept; UpdatePositions reaches the others by adding the slot index to
    // it.
    if (ids.size() > 1) {
        if (ids.size() != mNbSlots + 1)
            Fail("the number of slot defined in the xml attribute (" + std::to_string(mNbSlots) +
                 ") is different than the number of parameters( " + std::to_string(ids.size()) + ").");
        mFirstPositionParamId = ids[1];
        for (std::size_t i = 1; i < ids.size(); ++i) {
            const DeclarativeUI::IParameterController& position = GetParameterControllerAt(static_cast<int>(i));
            if (!position.IsDiscrete() || static_cast<std::size_t>(position.GetItemCount()) != mNbSlots)
                Fail("wrong discrete value nb for part size.");
        }
    }
    DeclarativeUI::MakeOwnedSignal(mItemIndexChangedSignal, *this, "DraggableItemIndexChanged",
                                   DeclarativeUI::e_void_int);
}

DraggableSlotContainer::~DraggableSlotContainer()
{
    // The slots sit in the base's child list, which is destroyed after this body, so they would
    // hold a dangling container pointer until then.
    for (DraggableSlot* slot : mSlots)
        slot->SetContainer(nullptr);
}

std::unique_ptr<DraggableSlotContainer> DraggableSlotContainer::Create(rapidxml::xml_node<char>* node,
                                                                       const std::string& name,
                                                                       DeclarativeUI::SShared& shared)
{
    const std::vector<DeclarativeUI::ParamId> ids = DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const int slots = XMLUtils::GetAttribute<int>("nb-slots", node, style, shared.mNumericConstants, 4,
                                                  std::numeric_limits<int>::max());
    // A negative count is raised to 0 before the cast, which would otherwise turn -1 into a huge
    // unsigned number.
    auto container =
        std::make_unique<DraggableSlotContainer>(name, static_cast<std::size_t>(std::max(slots, 0)), shared.mGenerator, ids);
    bool horizontal = true;
    if (const auto* found = XMLUtils::GetAttribute("horizontal-container", node, style))
        horizontal = XMLUtils::ResolveConstantReference({found->value(), found->value_size()}, "horizontal-container",
                                                        name, shared.mNumericConstants);
    container->ReadFlexAttributes(node, shared, style, horizontal);
    return container;
}

void DraggableSlotContainer::UpdateAfterChildrenLoading()
{
    // The flex base's own step would lay out: the places come from the order parameter.
    WatchChildren();
    // Cleared first, so that a second run does not list a slot twice.
    mSlots.clear();
    for (const SmartChildEntry& entry : GetSmartChildren())
        if (auto* slot = dynamic_cast<DraggableSlot*>(entry.child.get())) {
            slot->SetContainer(this);
            mSlots.push_back(slot);
        }
    // A starting value counted up from 0, not read from the slots; Arrange and MoveOver replace it
    // with the slots' own indexes.
    mOrder.resize(mSlots.size());
    std::iota(mOrder.begin(), mOrder.end(), uint8_t{0});
}

void DraggableSlotContainer::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (id != mOrderParamId)
        return;
    const auto [data, size] = GetParameterController(mOrderParamId).GetData();
    const auto* bytes = static_cast<const uint8_t*>(data);
    // A null pointer or a negative size gives an empty order, which counts as a permutation and
    // leaves the slots in their present sequence.
    const std::vector<uint8_t> order(bytes, bytes + (data == nullptr ? 0 : std::max(size, 0)));
    // The check goes by the length of the data, not the number of slots: {1, 0} is valid for four
    // slots and puts 1 and 0 in front of the other two.
    if (!IsPermutation(order)) {
        // Repaired to the identity, one byte per slot; the slots stay where they are.
        mOrder.resize(mSlots.size());
        std::iota(mOrder.begin(), mOrder.end(), uint8_t{0});
        SetParamIdData(mOrderParamId, mOrder.data(), static_cast<int32_t>(mOrder.size()), false);
        return;
    }
    Arrange(order);
    Relayout();
    UpdatePositions();
}

// Moves slot pointers from remaining to arranged, so the result still holds each slot of mSlots
// once. With slots 0, 1, 2 and order {2, 0} it takes 2, then 0, then appends 1, and mOrder becomes
// {2, 0, 1}. A byte that matches no slot is passed over.
void DraggableSlotContainer::Arrange(const std::vector<uint8_t>& order)
{
    std::vector<DraggableSlot*> remaining = mSlots;
    std::vector<DraggableSlot*> arranged;
    arranged.reserve(remaining.size());
    for (const uint8_t byte : order) {
        const auto found = std::find_if(remaining.begin(), remaining.end(),
                                        [byte](const DraggableSlot* s) { return s->GetSlotIndex() == byte; });
        if (found == remaining.end())
            continue;
        arranged.push_back(*found);
        remaining.erase(found);
    }
    // A shorter order never drops a slot: those it does not name keep their turn after it.
    arranged.insert(arranged.end(), remaining.begin(), remaining.end());
    mSlots = std::move(arranged);
    OrderFromSlots();
}

void DraggableSlotContainer::OrderFromSlots()
{
    mOrder.resize(mSlots.size());
    std::transform(mSlots.begin(), mSlots.end(), mOrder.begin(), [](const DraggableSlot* s) { return s->GetSlotIndex(); });
}

void DraggableSlotContainer::Relayout()
{
    // Only the flex order changes; the child list keeps its loading sequence.
    for (std::size_t place = 0; place < mSlots.size(); ++place)
        mSlots[place]->mFlexItem.order = static_cast<int32_t>(place);
    StopAnimation();
    PerformLayout();
}

void DraggableSlotContainer::UpdatePositions()
{
    if (mFirstPositionParamId == DeclarativeUI::kNoParamId)
        return;
    // mOrder has one byte per slot child, while mNbSlots comes from the XML and fixes how many
    // position parameters exist, so the loop respects both.
    const std::size_t places = std::min(mNbSlots, mOrder.size());
    for (std::size_t place = 0; place < places; ++place) {
        if (mOrder[place] >= mNbSlots)
            continue; // no position parameter for that slot
        // The value is the place scaled to 0..1: with 4 slots, place 2 gives 2 / 3. A single slot
        // gets 0, as the division would be by zero.
        const float value = mNbSlots <= 1 ? 0.0f : static_cast<float>(place) / static_cast<float>(mNbSlots - 1);
        // The slot index picks the parameter and the place gives the value: for three slots and
        // order {2, 0, 1}, first id + 2 gets 0, first id + 0 gets 0.5 and first id + 1 gets 1.
        SetParamIdValue(mFirstPositionParamId + mOrder[place], false, value);
    }
}

bool DraggableSlotContainer::Holds(const DraggableSlot& slot) const
{
    return std::find(mSlots.begin(), mSlots.end(), &slot) != mSlots.end();
}

// The dragged slot ends at the index target had, whichever side it came from. In A B C D, A over C
// gives B C A D (inserted after C), and D over B gives A D B C (inserted before B). A slot over
// itself changes nothing and returns false.
bool DraggableSlotContainer::MoveOver(DraggableSlot& dragged, DraggableSlot& target)
{
    if (&dragged == &target || !Holds(dragged) || !Holds(target))
        return false;
    const auto from = std::find(mSlots.begin(), mSlots.end(), &dragged);
    const bool wasBefore = from < std::find(mSlots.begin(), mSlots.end(), &target);
    mSlots.erase(from);
    // The erase invalidated iterators from the removed element on, so target is looked up again.
    auto to = std::find(mSlots.begin(), mSlots.end(), &target);
    mSlots.insert(wasBefore ? to + 1 : to, &dragged);
    Relayout();
    // mOrder must be current before it is written to the parameter and before UpdatePositions
    // reads it.
    OrderFromSlots();
    SetParamIdData(mOrderParamId, mOrder.data(), static_cast<int32_t>(mOrder.size()), false);
    UpdatePositions();
    return true;
}

void DraggableSlotContainer::SetCachedRendering(bool on)
{
    for (DraggableSlot* slot : mSlots) {
        slot->setBufferedToImage(on);
        slot->repaint();
    }
}

void DraggableSlotContainer::dragOperationStarted(const juce::DragAndDropTarget::SourceDetails& details)
{
    // sourceComponent is a weak reference, so a deleted source gives null here, as does a
    // component that is no slot.
    auto* slot = dynamic_cast<DraggableSlot*>(details.sourceComponent.get());
    if (slot == nullptr)
        return;
    // The style has to be open while the image is rendered, and the slot itself is closed only
    // once its picture has been taken.
    if (DeclarativeUI::SmartComponent* style = slot->GetDragAndDropStyle())
        style->Open();
    mDragImage = slot->RenderToImage();
    // Without a display to take the scale from, the plain software snapshot.
    if (!mDragImage.isValid() && slot->getWidth() > 0 && slot->getHeight() > 0)
        mDragImage = slot->createComponentSnapshot(slot->getLocalBounds(), true, 1.0f);
    // Only a drag that JUCE runs has an image component to take it.
    if (isDragAndDropActive())
        setCurrentDragImage(juce::ScaledImage(mDragImage));
    if (DeclarativeUI::SmartComponent* style = slot->GetDragAndDropStyle())
        style->Close();
    slot->Close();
    SetCachedRendering(true);
}

void DraggableSlotContainer::dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& details)
{
    // The source may be gone when the drag ends; cached drawing is still switched off for the
    // slots below.
    if (auto* slot = dynamic_cast<DraggableSlot*>(details.sourceComponent.get())) {
        slot->setMouseCursor(juce::MouseCursor::NormalCursor);
        slot->Open();
        // The place counts from 0 and is sent even when the slot ended where it began.
        const auto found = std::find(mSlots.begin(), mSlots.end(), slot);
        if (found != mSlots.end())
            DeclarativeUI::EmitOwnedSignal(mItemIndexChangedSignal, static_cast<int>(found - mSlots.begin()));
    }
    SetCachedRendering(false);
}

} // namespace Ondrel::JuceOndrelLib
