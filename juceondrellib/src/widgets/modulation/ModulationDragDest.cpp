/*
 * Makes a component a drop target for modulation sources and the owner for which a source editor
 * opens. InitSourceEditorRef looks the editor up by name and gathers the modulation displays below
 * the component; until it finds one, hover and drag events do not reach any editor. Hovering goes
 * through the editor's delayed open and close requests. A drag instead writes the editor's state
 * directly: entering makes a real assignment as a preview, leaving removes it again and dropping
 * keeps it. mPendingAssignment in the editor carries the preview's parameter id between these
 * calls.
 */
#include "widgets/modulation/ModulationDragDest.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/modulation/IDragSource.h"
#include "widgets/modulation/SourceEditorBase.h"
#include "widgets/sliders/features/WithModulationDisplay.h"

#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

// Runs in the initializer of the MouseEnterGroup base, where the pointer is dereferenced, so a
// null owner throws before any member is built.
juce::Component& RequireOwner(juce::Component* owner)
{
    if (owner == nullptr)
        throw Ondrel::CException("[ModulationDragDest] The owner is not allowed to be null", "ModulationDragDest", 13);
    return *owner;
}

const rapidxml::xml_node<char>* StyleOf(const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared)
{
    return DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
}

std::string RequiredEditorName(const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared)
{
    const auto* style = StyleOf(node, shared);
    XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute("source-editor-name", node, style), __FILE__, __LINE__,
                                      "source-editor-name", "");
    return XMLUtils::GetAttributeString(shared, "source-editor-name", node, style, "");
}

IDragSource* DraggedSource(const juce::DragAndDropTarget::SourceDetails& details)
{
    // Null when the source component has been deleted during the drag or is not a modulation
    // source; the handlers below return early in that case.
    return dynamic_cast<IDragSource*>(details.sourceComponent.get());
}

} // namespace

ModulationDragDest::ModulationDragDest(juce::Component* owner, const rapidxml::xml_node<char>* node,
                                       DeclarativeUI::SShared& shared)
    : MouseEnterGroup(RequireOwner(owner)), mSourceEditorName(RequiredEditorName(node, shared)), mOwner(owner),
      mShared(shared),
      mDestinationIndex(XMLUtils::GetAttribute<int>("dest-index", node, StyleOf(node, shared),
                                                    shared.mNumericConstants, 0, 2147483647))
{
}

ModulationDragDest::~ModulationDragDest() = default;

// The owner's bounds are relative to its own parent, while the editor compares them with points in
// the editor's parent, hence the conversion. If both parents are untransformed siblings at (200,
// 0) and (0, 0), an owner at x 10 is reported at x 210. Without an editor or a parent there is
// nothing to convert to, and unconverted bounds are returned.
juce::Rectangle<int> ModulationDragDest::GetOwnerArea() const
{
    const juce::Component* parent = mOwner->getParentComponent();
    if (mSourceEditor == nullptr || parent == nullptr)
        return mOwner->getLocalBounds();
    const juce::Component* editorParent = mSourceEditor->getParentComponent();
    if (editorParent == nullptr)
        return mOwner->getBounds();
    return editorParent->getLocalArea(parent, mOwner->getBounds());
}

// Needs the owner's children to exist and the editor to be in mComponents. A missing editor is
// only logged, and one of another type leaves the pointer null. Call it once: each call appends to
// the display list and to the editor's map.
void ModulationDragDest::InitSourceEditorRef()
{
    const auto found = mShared.mComponents.find(mSourceEditorName);
    if (found == mShared.mComponents.end())
        OLOG("gui", CLog::kWarning, "[ModulationDragDest] Source Editor Component not found in the map");
    else
        mSourceEditor = dynamic_cast<SourceEditorBase*>(found->second);

    const std::function<void(const juce::Component&)> collect = [&](const juce::Component& parent) {
        for (juce::Component* child : parent.getChildren()) {
            if (auto* display = dynamic_cast<WithModulationDisplay*>(child))
                mModulationDisplays.push_back(display);
            collect(*child);
        }
    };
    collect(*mOwner);
    for (WithModulationDisplay* display : mModulationDisplays)
        display->SetDestIndex(static_cast<std::size_t>(mDestinationIndex));
    // Only a destination with at least one display is entered in the map; the entry is a list, so
    // several components may share one index. The editor gets a plain pointer and does not own
    // this object.
    if (!mModulationDisplays.empty() && mSourceEditor != nullptr)
        mSourceEditor->mDestinationsByIndex[mDestinationIndex].push_back(this);
}

void ModulationDragDest::ResetModulationDisplays()
{
    for (WithModulationDisplay* display : mModulationDisplays)
        display->SetModulationActive(false);
}

// --- hover -------------------------------------------------------------------------

void ModulationDragDest::MouseEnteredGroup(const juce::MouseEvent&)
{
    if (mSourceEditor != nullptr)
        mSourceEditor->RequestOpenFor(*this);
    mMouseOverGroup = true;
}

void ModulationDragDest::MouseExitedGroup(const juce::MouseEvent&)
{
    if (mSourceEditor != nullptr)
        mSourceEditor->RequestClose();
    mMouseOverGroup = false;
}

// --- a source dragged over ------------------------------------------------------------

bool ModulationDragDest::isInterestedInDragSource(const SourceDetails& details)
{
    return DraggedSource(details) != nullptr;
}

void ModulationDragDest::itemDragEnter(const SourceDetails& details)
{
    IDragSource* source = DraggedSource(details);
    SourceEditorBase* editor = mSourceEditor;
    if (source == nullptr || editor == nullptr)
        return;
    const uint8_t s = source->GetSourceIndex();
    // The editor belongs to this destination at once, without its open delay.
    editor->mOwner = this;
    editor->mOwnerArea = GetOwnerArea();
    editor->mOwnerIndex = mDestinationIndex;
    editor->mDragOverDestination = true;
    editor->mDraggedSource = s;
    // The owner fields above must be set first, as the list is rebuilt for the new owner;
    // CanAssignSource is then asked with that list in place.
    editor->RebuildAssignmentList();
    bool made = false;
    if (editor->CanAssignSource(s)) {
        const SourceEditorBase::AssignResult result = editor->AssignSource(s, mDestinationIndex);
        made = result.done;
        // The id is remembered only when the assignment was really made, so that leaving removes
        // just what this drag added.
        editor->mPendingAssignment = made ? std::optional<int32_t>(result.paramId) : std::nullopt;
    }
    if (!made && !editor->AreKnobListsConsistent())
        return;
    editor->RefreshView();
}

void ModulationDragDest::itemDragExit(const SourceDetails& details)
{
    IDragSource* source = DraggedSource(details);
    SourceEditorBase* editor = mSourceEditor;
    if (source == nullptr || editor == nullptr)
        return;
    // Worked out before the preview is removed and the view refreshed, since both may change the
    // editor that the position is tested against.
    const bool overEditor = editor->AreKnobListsConsistent() && source->IsDraggedOver(editor);
    if (editor->mPendingAssignment) {
        editor->RemoveAssignment(*editor->mPendingAssignment);
        editor->mPendingAssignment.reset();
    }
    editor->mDragOverEditor = overEditor;
    editor->RefreshView();
    // When the drag has moved onto the editor, it stays open so that the source can be dropped
    // there; otherwise the displays are reset and it closes without the usual delay.
    if (!overEditor) {
        editor->ResetOwnerModulationDisplays();
        editor->Close();
    }
}

void ModulationDragDest::itemDropped(const SourceDetails& details)
{
    SourceEditorBase* editor = mSourceEditor;
    if (DraggedSource(details) == nullptr || editor == nullptr)
        return;
    editor->mDragOverDestination = false;
    editor->mDragOverEditor = false;
    // The assignment made on entering stays.
    editor->mPendingAssignment.reset();
    // Refreshing after the pending id is cleared shows the assignment as a permanent one. Were the
    // id left set, a later itemDragExit could remove the dropped assignment.
    editor->RefreshView();
    editor->ResetOwnerModulationDisplays();
}

} // namespace Ondrel::JuceOndrelLib
