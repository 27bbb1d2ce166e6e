/*
 * Turns mouse input on one modulation source into hover feedback, an editor that opens and closes,
 * and a delayed drag-and-drop. mouseDrag only arms a timer; when it fires, StartDrag begins the
 * drag, and mouseUp ends it through DragEnded. Two timers share timerCallback: one for dragging
 * this source, one for another source held over it. The display and the editor are linked during
 * loading, and as either may be absent, the code checks for null before using them.
 */
#include "widgets/modulation/ModulationDragSource.h"

#include "log/CException.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/modulation/DestinationEditorBase.h"
#include "widgets/modulation/DraggableModulationContainer.h"
#include "widgets/modulation/ModulationDragSourceDisplay.h"

#include <functional>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace {

const rapidxml::xml_node<char>* StyleOf(const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared)
{
    return DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
}

template <typename Sig>
void Emit(const std::unique_ptr<DeclarativeUI::NamedSignal<Sig>>& signal)
{
    if (signal)
        (*signal)();
}

} // namespace

// The index is kept in a uint8_t, so it can only hold 0 to 255. The editor is known only by name
// at this point; InitAfterAllGUILoaded resolves it.
ModulationDragSource::ModulationDragSource(const std::string& name, const rapidxml::xml_node<char>* node,
                                           DeclarativeUI::SShared& shared)
    : Button(name, 0), MouseEnterGroup(static_cast<juce::Component&>(*this)),
      mSourceIndex(static_cast<uint8_t>(XMLUtils::GetRequiredAttribute<int>(
          "source-index", node, StyleOf(node, shared), shared.mNumericConstants, 255, ""))),
      mDestinationEditorName(
          XMLUtils::GetAttributeString(shared, "destination-editor-name", node, StyleOf(node, shared), "")),
      mShowDisplayOnHover(XMLUtils::GetBoolAttribute("show-display-comp-on-hover", node, StyleOf(node, shared), false,
                                                     shared.mNumericConstants))
{
}

ModulationDragSource::~ModulationDragSource()
{
    stopTimer(kDragTimer);
    stopTimer(kDraggedOverTimer);
    // The display is a child and is destroyed after this body has run, so it must not keep a
    // pointer to a source that is already gone.
    if (mDisplay != nullptr)
        mDisplay->SetSource(nullptr);
}

std::unique_ptr<ModulationDragSource> ModulationDragSource::Create(const rapidxml::xml_node<char>* node,
                                                                  const std::string& name,
                                                                  DeclarativeUI::SShared& shared)
{
    return std::make_unique<ModulationDragSource>(name, node, shared);
}

bool ModulationDragSource::RegisterSignalImpl(const std::string& name)
{
    // The registry keeps a name's first signal: each is made once.
    using namespace DeclarativeUI;
    // Makes and registers one argument-free signal. The registry gets a raw pointer while the
    // unique_ptr member keeps ownership. It returns true for an existing signal too, so a repeated
    // request still counts as handled.
    const auto plain = [&](std::unique_ptr<NamedSignal<void()>>& signal) {
        if (!signal) {
            signal = std::make_unique<NamedSignal<void()>>();
            RegisterSignal(name, e_void_void, signal.get());
        }
        return true;
    };
    if (name == "IsDraggedOverByASource")
        return plain(mDraggedOverBySource);
    if (name == "StartDragging")
        return plain(mStartDragging);
    if (name == "StopDragging")
        return plain(mStopDragging);
    if (name == "IsDragging") {
        if (!mIsDragging) {
            mIsDragging = std::make_unique<NamedSignal<void(int)>>();
            RegisterSignal(name, e_void_int, mIsDragging.get());
        }
        return true;
    }
    return Button::RegisterSignalImpl(name);
}

// --- loading ---------------------------------------------------------------------

void ModulationDragSource::UpdateAfterChildrenLoading()
{
    // Button's own loading steps do not apply to a drag source.
    SmartComponent::UpdateAfterChildrenLoading();
    std::vector<ModulationDragSourceDisplay*> displays;
    // Walks the whole subtree depth first, so a display nested inside other containers is found as
    // well. The lambda calls itself, which is why it is held in a std::function and captured by
    // reference.
    const std::function<void(const SmartComponent&)> find = [&](const SmartComponent& parent) {
        for (const SmartChildEntry& entry : parent.GetSmartChildren()) {
            if (auto* display = dynamic_cast<ModulationDragSourceDisplay*>(entry.child.get()))
                displays.push_back(display);
            find(*entry.child);
        }
    };
    find(*this);
    // Checked before anything is linked, so a layout with two displays fails to load instead of
    // silently using the first.
    if (displays.size() > 1)
        throw Ondrel::CException("[ModulationDragSource] Several ModulationDragSourceDisplay have been defined inside "
                                 "the dragsource. There must be only one",
                                 "UpdateAfterChildrenLoading", 80);
    if (displays.empty())
        return;
    mDisplay = displays.front();
    mDisplay->SetSource(this);
    // Starts closed; mouseEnter and mouseUp open it, and only when mShowDisplayOnHover is set.
    mDisplay->Close();
}

void ModulationDragSource::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    // An unknown name, or a component that is not a DestinationEditorBase, leaves
    // mDestinationEditor null, and the source then works without an editor.
    const auto found = shared.mComponents.find(mDestinationEditorName);
    if (found != shared.mComponents.end())
        mDestinationEditor = dynamic_cast<DestinationEditorBase*>(found->second);
}

// --- hover -----------------------------------------------------------------------

void ModulationDragSource::mouseEnter(const juce::MouseEvent& e)
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    Button::mouseEnter(e);
    if (mDestinationEditor != nullptr)
        mDestinationEditor->RequestOpenFor(*this);
    if (mShowDisplayOnHover && mDisplay != nullptr)
        mDisplay->Open();
}

void ModulationDragSource::mouseExit(const juce::MouseEvent& e)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    Button::mouseExit(e);
    if (mDestinationEditor != nullptr)
        mDestinationEditor->RequestClose();
    if (mShowDisplayOnHover && mDisplay != nullptr)
        mDisplay->Close();
}

// Focus is reported through the container, so a source without one reports nothing. A value of -1
// means that no source is focused.
void ModulationDragSource::EmitFocused(int source)
{
    if (mContainer != nullptr)
        mContainer->EmitFocusedSource(source);
}

void ModulationDragSource::OnGroupEnter(const juce::MouseEvent&)
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    mMouseOverGroup = true;
    EmitFocused(mSourceIndex);
}

void ModulationDragSource::OnGroupExit(const juce::MouseEvent&)
{
    EmitFocused(-1);
    setMouseCursor(juce::MouseCursor::NormalCursor);
    mMouseOverGroup = false;
}

// getBounds is relative to this component's parent, while the editor is placed in its own parent,
// so the area is converted between the two. With plain offsets, a source at (10, 5) in a parent
// lying at (100, 50) inside the editor's parent gives (110, 55). If either parent is missing, the
// unconverted bounds are returned.
juce::Rectangle<int> ModulationDragSource::GetOwnerArea() const
{
    juce::Component* editorParent = mDestinationEditor != nullptr ? mDestinationEditor->getParentComponent() : nullptr;
    juce::Component* parent = getParentComponent();
    if (editorParent == nullptr || parent == nullptr)
        return getBounds();
    return editorParent->getLocalArea(parent, getBounds());
}

// --- dragging --------------------------------------------------------------------

void ModulationDragSource::mouseDrag(const juce::MouseEvent& e)
{
    // Armed once per press: restarting the timer on each move would keep pushing the drag back
    // while the pointer travels.
    if (!mDragging && !isTimerRunning(kDragTimer))
        startTimer(kDragTimer, kDragDelayMs);
    if (mDragging)
        mLastDragPosition = e.getEventRelativeTo(this).getPosition();
    SmartComponent::mouseDrag(e);
}

void ModulationDragSource::timerCallback(int id)
{
    // MultiTimer repeats until stopped, so stopping first makes both delays fire once.
    stopTimer(id);
    if (id == kDraggedOverTimer) {
        Emit(mDraggedOverBySource);
        return;
    }
    if (id == kDragTimer)
        StartDrag();
}

void ModulationDragSource::StartDrag()
{
    if (mDisplay != nullptr && mShowDisplayOnHover)
        mDisplay->Close();
    if (mContainer != nullptr) {
        // Drop targets recognise a modulation drag by casting the dragged component to
        // IDragSource. The display and this source both implement it, so either can be dragged.
        juce::Component* dragged = mDisplay != nullptr ? static_cast<juce::Component*>(mDisplay) : this;
        mContainer->startDragging(juce::String(), dragged, juce::ScaledImage(), true);
    }
    // From here on mouseDrag records the pointer position and IsDraggedOver can answer true.
    mDragging = true;
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    if (mIsDragging)
        (*mIsDragging)(1);
    Emit(mStartDragging);
    // Closes the editor outright, whereas mouseExit only requests it.
    if (mDestinationEditor != nullptr)
        mDestinationEditor->Close();
}

// Also runs after a plain click, so IsDragging 0 and StopDragging can arrive with no start before
// them. The drag state is cleared before the signals go out, so listeners already see IsDragging()
// as false.
void ModulationDragSource::mouseUp(const juce::MouseEvent& e)
{
    DragEnded();
    if (mIsDragging)
        (*mIsDragging)(0);
    Emit(mStopDragging);
    Button::mouseUp(e);
    if (mMouseOverGroup && mDisplay != nullptr && mShowDisplayOnHover)
        mDisplay->Open();
}

void ModulationDragSource::DragEnded()
{
    // A release before the delay is over, say at 120 of the 150 ms, cancels the pending drag, and
    // the press stays a click.
    stopTimer(kDragTimer);
    // While the pointer is still on the source, the hand cursor and the focus are kept; otherwise
    // both are reset here.
    if (!SmartComponent::IsHovered()) {
        setMouseCursor(juce::MouseCursor::NormalCursor);
        EmitFocused(-1);
    }
    mDragging = false;
}

bool ModulationDragSource::IsDraggedOver(juce::Component* target) const
{
    // The last position only counts during a drag; once DragEnded has run, the answer is false
    // whatever position is left over.
    return mDragging && IsPositionOver(*this, mLastDragPosition, target);
}

// --- dragged over ------------------------------------------------------------------

bool ModulationDragSource::isInterestedInDragSource(const SourceDetails& details)
{
    // sourceComponent is a weak reference: if the dragged component has been deleted, get() gives
    // null, the cast gives null and the drag is refused.
    return dynamic_cast<IDragSource*>(details.sourceComponent.get()) != nullptr;
}

void ModulationDragSource::itemDragEnter(const SourceDetails&)
{
    startTimer(kDraggedOverTimer, kDraggedOverDelayMs);
}

void ModulationDragSource::itemDragExit(const SourceDetails&)
{
    stopTimer(kDraggedOverTimer);
}

// A drop has no effect on this source, and the dragged-over countdown is not touched here.
void ModulationDragSource::itemDropped(const SourceDetails&) {}

} // namespace Ondrel::JuceOndrelLib
