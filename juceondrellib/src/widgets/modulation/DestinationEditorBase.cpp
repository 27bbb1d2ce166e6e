/*
 * Shows the destinations that one modulation source drives as rows of controls, rebinding a fixed
 * set of child components to whichever parameters the source uses. Construction reads the
 * destination groups, UpdateAfterChildrenLoading collects the rows by component name, and
 * InitAfterAllGUILoaded looks up the linked source editor; RefreshView relies on all three.
 * RefreshView then fills mCurrent, where entry i belongs to row i of mGroups, and setVisible and
 * the mouse handlers read that pairing to send signals and to drive the linked editor.
 */
#include "widgets/modulation/DestinationEditorBase.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLConstants.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/modulation/SourceEditorBase.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/sliders/views/SoftBar.h"

#include <algorithm>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

using DeclarativeUI::EmitOwnedSignal;

// Rebinds index 0, the same entry whose controller UpdateSidechainColours reads back.
void Bind(DeclarativeUI::IViewControlled& binding, int32_t paramId)
{
    binding.SetParamIdForIndex(0, static_cast<DeclarativeUI::ParamId>(paramId), true);
}

} // namespace

DestinationEditorBase::DestinationEditorBase(const rapidxml::xml_node<char>* node, const std::string& name,
                                             DeclarativeUI::SShared& shared)
    : IModulationEditor(node, name, shared), DestinationEditorAttributes(node, shared, nbDest)
{
    ISmartComponentListener::name = name + "_Listener";
    BuildDestGroups(node, shared);
    using DeclarativeUI::MakeOwnedSignal;
    // These signals carry two integers, with the destination or group index second. The first is a
    // 0 or 1 flag, except for mDestSwitchModId, where it is the amount parameter id.
    MakeOwnedSignal(mAmountIsHovered, *this, "AmountIsHovered", DeclarativeUI::e_void_int_int);
    MakeOwnedSignal(mDestIsEdited, *this, "DestIsEdited", DeclarativeUI::e_void_int_int);
    MakeOwnedSignal(mGroupIsEdited, *this, "GrouptIsEdited", DeclarativeUI::e_void_int_int);
    MakeOwnedSignal(mDestSwitchModId, *this, "DestSwitchModId", DeclarativeUI::e_void_int_int);
    // Replaces one name in place, so the list keeps the length that UpdateAfterChildrenLoading
    // checks. The index counts from zero.
    RegisterSlot("SetDestName", DeclarativeUI::e_void_string_int,
                 std::function<void(const std::string&, int)>([this](const std::string& text, int index) {
                     if (index < 0 || static_cast<std::size_t>(index) >= destinationNames.size()) {
                         OLOG("gui", CLog::kError, "[DestinationEditorBase] Slot SetDestNameused with an invalid index ",
                              index);
                         return;
                     }
                     destinationNames[static_cast<std::size_t>(index)] = text;
                 }));
}

DestinationEditorBase::~DestinationEditorBase() = default;

// Builds two maps: mGroupNames, which lists the declared groups, and mGroupsOfDestination, which
// gives the groups to signal when a destination is edited.
void DestinationEditorBase::BuildDestGroups(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    using DeclarativeUI::UIBuilderUtils::ForEachChildNode;
    auto* editable = const_cast<rapidxml::xml_node<char>*>(node);
    ForEachChildNode(editable, shared, "content", [&](rapidxml::xml_node<char>* content) {
        int counter = 0;
        ForEachChildNode(content, shared, "dest-group", [&](rapidxml::xml_node<char>* group) {
            const auto& constants = shared.mNumericConstants;
            // A group without an id takes the one after its predecessor: no id, id 5, no id gives
            // 0, 5, 6. After 255 the mask wraps the number to 0, and each content node starts
            // counting from 0 again.
            const auto id = static_cast<uint8_t>(XMLUtils::GetAttribute<int>("id", group, nullptr, constants,
                                                                              counter & 0xff, 255));
            counter = id;
            std::vector<int> destinations;
            for (const std::string& item :
                 DeclarativeUI::UIBuilderUtils::GetSplitAttribute(shared, "dests", group, nullptr, ","))
                destinations.push_back(static_cast<int>(XMLUtils::EvaluateNumber(shared, item)));
            // Ranges "dest-from"/"dest-to", then "dest-from2"/"dest-to2"... until one is empty.
            // A range stops at the last destination: none beyond can be listed.
            const int last = static_cast<int>(std::min<uint32_t>(nbDest, 2147483647u)) - 1;
            // The first pair has no number in its attribute names. A missing attribute reads as -1
            // and ends the scan, so a pair numbered after a gap is not reached; a pair with equal
            // ends, such as 3 and 3, ends it too.
            for (int r = 1;; ++r) {
                const std::string suffix = r == 1 ? std::string() : std::to_string(r);
                const int from = XMLUtils::GetAttribute<int>("dest-from" + suffix, group, nullptr, constants, -1,
                                                             2147483647);
                const int to = XMLUtils::GetAttribute<int>("dest-to" + suffix, group, nullptr, constants, -1,
                                                           2147483647);
                if (from < 0 || to <= from)
                    break;
                // Both ends are included: with 8 destinations, 5 to 20 adds 5, 6 and 7. As last is
                // below the largest int, ++d cannot overflow.
                for (int d = from; d <= std::min(to, last); ++d)
                    destinations.push_back(d);
            }
            mGroupNames[id] = XMLUtils::GetAttributeString(shared, "name", group, nullptr, "");
            const int parent = XMLUtils::GetAttribute<int>("parent", group, nullptr, constants, -1, 2147483647);
            for (const int d : destinations) {
                // The parent joins the same set, so an edit signals the group and its parent. Only
                // this one level is added; a parent's own parent is not followed. A destination
                // listed twice still counts once.
                mGroupsOfDestination[d].insert(id);
                if (parent >= 0)
                    mGroupsOfDestination[d].insert(static_cast<uint8_t>(parent));
            }
            ++counter;
        }, 0);
    }, 0);
}

// Finds the rows by naming convention. An editor called "Mod" needs "Mod Dest 1 Container" holding
// "Mod Dest 1 Text" and "Mod Dest 1 Amount", then the same with 2, and so on. Component number c
// becomes mGroups[c - 1].
void DestinationEditorBase::UpdateAfterChildrenLoading()
{
    IModulationEditor::UpdateAfterChildrenLoading();
    const std::string n = getName().toStdString();
    for (int c = 1;; ++c) {
        const std::string prefix = n + " Dest " + std::to_string(c) + " ";
        SmartComponent* container = FindChild(prefix + "Container", true);
        // The first missing number ends the search, so the containers must be numbered without
        // gaps.
        if (container == nullptr)
            break;
        DestinationGroup group;
        group.container = container;
        group.text = container->FindChild(prefix + "Text", false);
        group.amount = dynamic_cast<SoftBar*>(container->FindChild(prefix + "Amount", false));
        if (group.text == nullptr || group.amount == nullptr)
            throw Ondrel::CException("[DestinationEditorBase] must define a Text component and an Amount Slider",
                                     "UpdateAfterChildrenLoading", __LINE__);
        // The switch and the sidechain controls are optional. They stay null when absent or of
        // another type, and later code tests for that before using them.
        group.onOff = dynamic_cast<DeclarativeUI::IViewControlled*>(container->FindChild(prefix + "OffOn", false));
        SmartComponent* sidechainSource = container->FindChild(prefix + "Sidechain Source", false);
        group.sidechainSource = dynamic_cast<DeclarativeUI::IViewControlled*>(sidechainSource);
        group.sidechainAmount = dynamic_cast<SoftBar*>(container->FindChild(prefix + "Sidechain Amount", false));
        group.sidechainAmountBorder = container->FindChild(prefix + "Sidechain Amount Border", false);
        // Listening to the amount bar brings its hover events to ReportAmountHover; listening to
        // the sidechain selector lets its gestures recolour the row.
        group.amount->AddListener(this);
        if (group.sidechainSource != nullptr && sidechainSource != nullptr)
            sidechainSource->AddListener(this);
        mGroups.push_back(group);
    }
    mSourceOnOff = dynamic_cast<DeclarativeUI::IViewControlled*>(FindChild(n + " OffOn", true));
    // A std::function is used because the lambda calls itself to reach every depth. The pointers
    // it gathers are not owned: the components belong to the child tree and must outlive
    // mZoomables.
    const std::function<void(const SmartComponent&)> collect = [&](const SmartComponent& parent) {
        for (const SmartChildEntry& entry : parent.GetSmartChildren()) {
            if (auto* zoomable = dynamic_cast<ZoomableComponent*>(entry.child.get()))
                mZoomables.push_back(zoomable);
            collect(*entry.child);
        }
    };
    collect(*this);
    // The constructor accepted an empty or overlong list; here the count must match exactly, so no
    // names at all also throws unless nbDest is 0.
    if (destinationNames.size() != nbDest)
        throw Ondrel::CException("[DestinationEditorBase] wrong number of destination names defined " +
                                     std::to_string(destinationNames.size()) + " (param) vs " + std::to_string(nbDest) +
                                     " (gui attribute)",
                                 "UpdateAfterChildrenLoading", __LINE__);
}

void DestinationEditorBase::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    IModulationEditor::InitAfterAllGUILoaded(shared);
    // Components can only be looked up by name after they have all been created. An unknown name
    // or a component of another type leaves the link null, and the editor then works without
    // source colours and without showing modulations there.
    const auto found = shared.mComponents.find(sourceEditorName);
    mLinkedSourceEditor = found != shared.mComponents.end() ? dynamic_cast<SourceEditorBase*>(found->second) : nullptr;
}

// --- rows -----------------------------------------------------------------------------

void DestinationEditorBase::UpdateSidechainColours(const DestinationGroup& group)
{
    // A row needs both sidechain controls for this to apply. The selector must already be bound to
    // the row's parameter, since its controller supplies the value.
    if (group.sidechainSource == nullptr || group.sidechainAmount == nullptr)
        return;
    const auto& entries = group.sidechainSource->GetEntries();
    const DeclarativeUI::IParameterController* controller =
        entries.empty() ? nullptr : entries.front().controller.get();
    const float value = controller != nullptr ? controller->GetValue() : 0.0f;
    // Showing or hiding the bar comes before the tests on the linked editor, so it also works
    // without one. This is also what reopens a bar that RefreshView closed for an earlier
    // assignment.
    group.sidechainAmount->OpenOrClose(value > 0.0f ? 1 : 0);
    if (group.sidechainAmountBorder != nullptr)
        group.sidechainAmountBorder->OpenOrClose(value > 0.0f ? 1 : 0);
    if (mLinkedSourceEditor == nullptr || controller == nullptr)
        return;
    const int count = controller->GetItemCount();
    if (count < 1)
        return;
    // Maps the 0 to 1 value to an item, with item 0 meaning no source. With 5 items, 0.5 gives
    // item 2 and thus colour 1, while 1.0 would give 5 and is held at item 4, colour 3.
    const int k = std::min(count - 1, static_cast<int>(value * static_cast<float>(count)));
    const int source = std::max(k, 0) - 1;
    const auto& colours = mLinkedSourceEditor->sourceColours;
    // Item 0, or a source without a colour of its own, leaves the previous colour in place.
    if (source < 0 || static_cast<std::size_t>(source) >= colours.size())
        return;
    const juce::Colour colour = colours[static_cast<std::size_t>(source)];
    group.sidechainAmount->Background().SetColour(colour);
    group.sidechainAmount->repaint();
    if (group.sidechainAmountBorder != nullptr) {
        group.sidechainAmountBorder->Border().SetColour(colour);
        group.sidechainAmountBorder->repaint();
    }
}

// Reloads the assignments of the source at mOwnerIndex, binds one row to each, places the editor
// below the owner's area and opens it. Without assignments it closes instead.
void DestinationEditorBase::RefreshView()
{
    if (mGroups.empty())
        return;
    mCurrent = GetSourceAssignments(mOwnerIndex);
    // Assignments beyond the available rows are dropped, which keeps mGroups[i] valid for every i
    // in mCurrent and limits the later signals to rows on display.
    if (mCurrent.size() > mGroups.size())
        mCurrent.resize(mGroups.size());
    if (mCurrent.empty()) {
        Close();
        return;
    }
    for (std::size_t i = 0; i < mCurrent.size(); ++i) {
        const DestinationAssignment& row = mCurrent[i];
        const DestinationGroup& group = mGroups[i];
        group.container->Open();
        group.text->SetText(row.destinationName);
        group.text->repaint();
        Bind(*group.amount, row.amountParamId);
        // An id of -1 leaves the switch on its former binding.
        if (group.onOff != nullptr && row.onOffParamId != -1)
            Bind(*group.onOff, row.onOffParamId);
        if (group.sidechainSource != nullptr && group.sidechainAmount != nullptr) {
            if (row.sidechainSourceParamId == -1 || row.sidechainAmountParamId == -1) {
                // No sidechain parameter: the controls keep their binding (a bound
                // button cannot be unbound) and show nothing, as an unset selector would.
                group.sidechainAmount->Close();
                if (group.sidechainAmountBorder != nullptr)
                    group.sidechainAmountBorder->Close();
            } else {
                // The selector is bound first because UpdateSidechainColours reads the value
                // through this new binding.
                Bind(*group.sidechainSource, row.sidechainSourceParamId);
                Bind(*group.sidechainAmount, row.sidechainAmountParamId);
                UpdateSidechainColours(group);
            }
        }
    }
    const int32_t sourceOnOff = GetSourceOnOffParamId(mOwnerIndex);
    if (mSourceOnOff != nullptr && sourceOnOff != -1)
        Bind(*mSourceOnOff, sourceOnOff);
    // Rows left over from a longer list are closed: with 8 rows and 3 assignments, rows 3 to 7.
    for (std::size_t i = mCurrent.size(); i < mGroups.size(); ++i)
        mGroups[i].container->Close();

    // The offset is scaled with the editor, then the right edge is kept inside the parent. With an
    // owner at 100, an offset of 20 and a scale of 1.5, x is 130; a 300 wide editor in a 400 wide
    // parent moves back to 100.
    int x = mOwnerArea.getX() + static_cast<int>(GetScale() * static_cast<float>(offsetXFromSource));
    if (x < 0)
        x = 0;
    else if (const juce::Component* parent = getParentComponent())
        x = std::min(x, parent->getWidth() - getWidth());
    setTopLeftPosition(x, mOwnerArea.getBottom());
    for (ZoomableComponent* zoomable : mZoomables)
        zoomable->FitToAttachedComponent();
    // Opening comes last, when mCurrent and the bindings describe the new source, because
    // setVisible reports the rows from mCurrent.
    Open();
}

// --- signals ------------------------------------------------------------------------------

void DestinationEditorBase::EmitGroupsOf(int destination, int edited)
{
    // A destination outside every group is normal and sends nothing. The lookup uses find so that
    // it adds no empty entry to the map.
    const auto found = mGroupsOfDestination.find(destination);
    if (found == mGroupsOfDestination.end())
        return;
    for (const uint8_t group : found->second)
        EmitOwnedSignal(mGroupIsEdited, edited, static_cast<int>(group));
}

// Announces the change to the other widgets before the component itself changes visibility.
// Showing marks the current destinations and their groups as edited; hiding clears the marks.
void DestinationEditorBase::setVisible(bool visible)
{
    if (visible) {
        for (const DestinationAssignment& row : mCurrent) {
            EmitOwnedSignal(mDestIsEdited, 1, row.destinationIndex);
            EmitOwnedSignal(mDestSwitchModId, static_cast<int>(row.amountParamId), row.destinationIndex);
            EmitGroupsOf(row.destinationIndex, 1);
        }
    } else {
        // Clears every destination and declared group, not just the current rows, because
        // RefreshView may have replaced mCurrent since the marks were set.
        for (uint32_t d = 0; d < nbDest && d < destinationNames.size(); ++d)
            EmitOwnedSignal(mDestIsEdited, 0, static_cast<int>(d));
        for (const auto& [group, name] : mGroupNames)
            EmitOwnedSignal(mGroupIsEdited, 0, static_cast<int>(group));
    }
    // Hover is cleared in both directions, so a newly shown editor starts without a highlighted
    // amount.
    for (const DestinationAssignment& row : mCurrent)
        EmitOwnedSignal(mAmountIsHovered, 0, row.destinationIndex);
    if (mLinkedSourceEditor != nullptr)
        for (const DestinationAssignment& row : mCurrent) {
            if (visible)
                mLinkedSourceEditor->ShowModulationOnDestination(row.destinationIndex,
                                                                 static_cast<uint8_t>(mOwnerIndex), row.amountParamId);
            else
                mLinkedSourceEditor->ResetModulationOnDestination(row.destinationIndex);
        }
    IModulationEditor::setVisible(visible);
}

// Narrows the display to the row under the mouse. Group marks are cleared first and then set for
// that row alone; they are set on leaving as well, since the hovered flag only affects the amount
// signal and the linked editor.
void DestinationEditorBase::ReportAmountHover(DeclarativeUI::SmartComponent* component, bool hovered)
{
    if (dynamic_cast<SoftBar*>(component) == nullptr)
        return;
    for (const auto& [group, name] : mGroupNames)
        EmitOwnedSignal(mGroupIsEdited, 0, static_cast<int>(group));
    for (std::size_t i = 0; i < mCurrent.size() && i < mGroups.size(); ++i) {
        const DestinationAssignment& row = mCurrent[i];
        const bool here = mGroups[i].amount == component;
        if (here) {
            EmitOwnedSignal(mAmountIsHovered, hovered ? 1 : 0, row.destinationIndex);
            EmitGroupsOf(row.destinationIndex, 1);
        }
        if (mLinkedSourceEditor == nullptr)
            continue;
        // The linked editor is asked to show the hovered row only; every other row is reset, and
        // on leaving the hovered row is reset too.
        if (here && hovered)
            mLinkedSourceEditor->ShowModulationOnDestination(row.destinationIndex, static_cast<uint8_t>(mOwnerIndex),
                                                             row.amountParamId);
        else
            mLinkedSourceEditor->ResetModulationOnDestination(row.destinationIndex);
    }
}

void DestinationEditorBase::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    ReportAmountHover(component, true);
}

void DestinationEditorBase::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    ReportAmountHover(component, false);
}

void DestinationEditorBase::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                                          const juce::MouseEvent&)
{
    // Amount bars need no recolouring; only a sidechain selector changes which source colour its
    // row takes.
    if (dynamic_cast<SoftBar*>(component) != nullptr)
        return;
    const auto* binding = dynamic_cast<DeclarativeUI::IViewControlled*>(component);
    if (binding == nullptr)
        return;
    // The selector is recognised by comparing binding pointers, which is why the component was
    // cast to IViewControlled, the type stored in the row.
    for (std::size_t i = 0; i < mCurrent.size() && i < mGroups.size(); ++i)
        if (mGroups[i].sidechainSource == binding)
            UpdateSidechainColours(mGroups[i]);
}

void DestinationEditorBase::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                                      const juce::MouseEvent& e)
{
    // Dragging takes the same path as a double click, so the colour follows the selector during
    // the gesture.
    onSmartComponentDoubleClicked(component, e);
}

} // namespace Ondrel::JuceOndrelLib
