/*
 * Lets a slot be dragged over other slots, either by its whole surface or only by named handles.
 * Create reads the slot index and handle names, and UpdateAfterChildrenLoading turns the names
 * into components and listens to them. A drag from either source goes through StartDrag, which
 * hands it to the container; a slot that is entered then tells the container through MoveOver.
 * Release ends the gesture and must run before another drag can start.
 */
#include "widgets/panel/DraggableSlot.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "text/StringUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/panel/DraggableSlotContainer.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

DraggableSlot::DraggableSlot(const std::string& name, uint8_t slotIndex, std::vector<std::string> handleNames,
                             DeclarativeUI::SShared* shared)
    : SmartComponentMouseGroup(name), mSlotIndex(slotIndex), mShared(shared), mDragHandleNames(std::move(handleNames))
{
    ISmartComponentListener::name = name + "_Listener";
}

DraggableSlot::~DraggableSlot() = default;

SmartComponent* DraggableSlot::FindComponent(const std::string& componentName) const
{
    // The shared component table is consulted after construction, so the SShared passed to Create
    // must still exist when the children have been loaded.
    if (mShared == nullptr)
        return nullptr;
    const auto found = mShared->mComponents.find(componentName);
    return found == mShared->mComponents.end() ? nullptr : found->second;
}

std::unique_ptr<DraggableSlot> DraggableSlot::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const int index = XMLUtils::GetRequiredAttribute<int>("slot-index", node, style, shared.mNumericConstants,
                                                          std::numeric_limits<int>::max(), {});
    // The processing order names a slot with one byte.
    if (index < 0 || index > std::numeric_limits<uint8_t>::max())
        throw Ondrel::CException("[DraggableSlot] slot-index " + std::to_string(index) + " of " + name +
                                     " does not fit the processing order (0 to 255)",
                                 __FILE__, __LINE__);
    std::vector<std::string> handles;
    const std::string list = XMLUtils::GetAttributeString(shared, "drag-handles", node, style, {});
    // Without a list the names stay empty, and the whole slot acts as the handle.
    if (!list.empty())
        StringUtils::Split(list, handles, ",", false);
    return std::make_unique<DraggableSlot>(name, static_cast<uint8_t>(index), std::move(handles), &shared);
}

void DraggableSlot::UpdateAfterChildrenLoading()
{
    SmartComponentMouseGroup::UpdateAfterChildrenLoading();
    for (const std::string& handleName : mDragHandleNames) {
        SmartComponent* handle = FindComponent(handleName);
        // A missing handle is an error, whereas the style component looked up below is optional
        // and may stay null.
        if (handle == nullptr)
            throw Ondrel::CException("[DraggableSlot] component " + handleName + " not found", __FILE__, __LINE__);
        mDragHandles.push_back(handle);
        handle->AddListener(this);
    }
    mDragAndDropStyle = FindComponent(getName().toStdString() + "_Drag_and_Drop_Style");
}

void DraggableSlot::onSmartComponentDeleted(SmartComponent* c)
{
    // The slot does not own these components, so its pointers must go when one is deleted. If the
    // last handle goes, the list is empty and mouseDrag accepts drags on the slot itself.
    mDragHandles.erase(std::remove(mDragHandles.begin(), mDragHandles.end(), c), mDragHandles.end());
    if (c == mDragAndDropStyle)
        mDragAndDropStyle = nullptr;
}

bool DraggableSlot::isInterestedInDragSource(const SourceDetails& details)
{
    // The source is a weak reference: if it was deleted during the drag, get() returns null and
    // the cast gives null too.
    return dynamic_cast<DraggableSlot*>(details.sourceComponent.get()) != nullptr;
}

void DraggableSlot::itemDragEnter(const SourceDetails& details)
{
    auto* dragged = dynamic_cast<DraggableSlot*>(details.sourceComponent.get());
    if (dragged != nullptr && mContainer != nullptr)
        mContainer->MoveOver(*dragged, *this);
}

void DraggableSlot::StartDrag()
{
    // Drag events keep arriving while the mouse moves; mDragging lets only the first one of a
    // gesture start a drag.
    if (mDragging || mContainer == nullptr)
        return;
    mContainer->startDragging(juce::var(), this, juce::ScaledImage(), false);
    mDragging = true;
}

void DraggableSlot::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponentMouseGroup::mouseDrag(e);
    // With handles present, a drag on the slot's own surface does nothing here;
    // onSmartComponentMouseDrag starts it instead. The container is tested first so that the
    // cursor does not change when no drag can begin.
    if (!mDragHandles.empty() || mDragging || mContainer == nullptr)
        return;
    StartDrag();
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

void DraggableSlot::mouseUp(const juce::MouseEvent& e)
{
    SmartComponentMouseGroup::mouseUp(e);
    Release();
}

void DraggableSlot::Release()
{
    // Runs for a mouse-up on the slot or on a handle, undoing the cursor and the flag whichever
    // way the drag began.
    setMouseCursor(juce::MouseCursor::NormalCursor);
    mDragging = false;
}

void DraggableSlot::onSmartComponentMouseEnter(SmartComponent* c, const juce::MouseEvent&)
{
    if (std::find(mDragHandles.begin(), mDragHandles.end(), c) != mDragHandles.end())
        c->setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

void DraggableSlot::onSmartComponentMouseExit(SmartComponent* c, const juce::MouseEvent&)
{
    if (std::find(mDragHandles.begin(), mDragHandles.end(), c) != mDragHandles.end())
        c->setMouseCursor(juce::MouseCursor::NormalCursor);
}

void DraggableSlot::onSmartComponentMouseDrag(SmartComponent* c, const juce::MouseEvent&)
{
    // Events from components that are not handles are ignored, so they cannot start a drag.
    if (std::find(mDragHandles.begin(), mDragHandles.end(), c) == mDragHandles.end())
        return;
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    StartDrag();
}

void DraggableSlot::onSmartComponentMouseUp(SmartComponent* c, const juce::MouseEvent&)
{
    // The button is released over the handle that was pressed, so this path ends a drag begun
    // there.
    if (std::find(mDragHandles.begin(), mDragHandles.end(), c) != mDragHandles.end())
        Release();
}

} // namespace Ondrel::JuceOndrelLib
