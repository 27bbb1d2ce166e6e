/*
 * Shows the assignments of one destination on a row of knobs and tells the rest of the interface
 * which of them is hovered, through signals and through the destination's own modulation displays.
 * The lists are parallel: entry i of mDisplayed belongs to amount knob i and, where present, to
 * sidechain knob i and drop zone i. The knobs are collected once, after the children are loaded;
 * RebuildAssignmentList() then refills mDisplayed, and hovering, visibility and drop handling read
 * it. Mouse handlers store what is hovered and start a timer, and timerCallback() acts on the
 * stored state later.
 */
#include "widgets/modulation/SourceEditorBase.h"

#include "colours/AColour.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "widgets/modulation/IDragSource.h"
#include "widgets/modulation/ModulationDragDest.h"
#include "widgets/modulation/SidechainDropZone.h"
#include "widgets/sliders/features/WithModulationDisplay.h"
#include "widgets/sliders/views/SoftKnob.h"

#include <algorithm>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

using DeclarativeUI::e_void_int;
using DeclarativeUI::e_void_int_int;

// Sources are 8-bit indices: no editor has more amount positions.
constexpr uint32_t kMaxPositions = 256;

IDragSource* DraggedSource(const juce::DragAndDropTarget::SourceDetails& details)
{
    return dynamic_cast<IDragSource*>(details.sourceComponent.get());
}

} // namespace

SourceEditorBase::SourceEditorBase(const rapidxml::xml_node<char>* node, const std::string& name,
                                   DeclarativeUI::SShared& shared)
    : IModulationEditor(node, name, shared), SourceEditorAttributes(node, shared, nbSrc)
{
    ISmartComponentListener::name = name + "_Listener";
    using DeclarativeUI::MakeOwnedSignal;
    MakeOwnedSignal(mSrcAssignedToCurrentDst, *this, "SrcAssignedToCurrentDst", e_void_int_int);
    MakeOwnedSignal(mOneAmountIsHovered, *this, "OneAmountIsHovered", e_void_int);
    MakeOwnedSignal(mSrcIsEdited, *this, "SrcIsEdited", e_void_int_int);
    MakeOwnedSignal(mEditedModAmountId, *this, "EditedModAmountId", e_void_int_int);
    MakeOwnedSignal(mEditedModAmountDestId, *this, "EditedModAmountDestId", e_void_int_int);
    MakeOwnedSignal(mEditedModAmountSrc, *this, "EditedModAmountSrc", e_void_int);

    // The three slots below change the attribute lists in place and ignore an index out of range.
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    RegisterSlot("SetSrcIsBipolar", e_void_int_int, std::function<void(int, int)>([this](int source, int bipolar) {
                     if (source >= 0 && static_cast<uint32_t>(source) < nbSrc)
                         bipolarSources[static_cast<std::size_t>(source)] = bipolar != 0;
                 }));
    RegisterSlot("SetSrcTooltip", DeclarativeUI::e_void_string_int,
                 std::function<void(const std::string&, int)>([this](const std::string& text, int source) {
                     // Without declared tooltips the list is empty, so the slot then changes
                     // nothing.
                     if (source >= 0 && static_cast<std::size_t>(source) < sourceTooltips.size())
                         sourceTooltips[static_cast<std::size_t>(source)] = text;
                 }));
    // The slot keeps a reference to shared, which must live as long as the slot can be called. The
    // drop zones read the new colour directly from this list, while the entries in mDisplayed hold
    // copies and take it over at the next RebuildAssignmentList().
    RegisterSlot("SetSrcColor", DeclarativeUI::e_void_string_int,
                 std::function<void(const std::string&, int)>([this, &shared](const std::string& text, int source) {
                     if (source >= 0 && static_cast<std::size_t>(source) < sourceColours.size())
                         sourceColours[static_cast<std::size_t>(source)] = AColour::ColourFromString(shared, text);
                 }));
}

// Stops the timers that this class starts itself, before its members go away. The open and close
// timers are the business of IModulationEditor.
SourceEditorBase::~SourceEditorBase()
{
    for (const int id : {kEnteredTimer, kExitedTimer, kKnobHoverTimer})
        stopTimer(id);
}

// --- loading ---------------------------------------------------------------------

void SourceEditorBase::UpdateAfterChildrenLoading()
{
    IModulationEditor::UpdateAfterChildrenLoading();
    const std::string n = getName().toStdString();
    const float s = GetScale();
    mBackground = FindChild(n + " Background", true);
    if (mBackground != nullptr) {
        float thickness = 0.0f;
        if (mBackground->IsBorderShown()) {
            thickness = mBackground->Border().GetThickness();
            // A visible border thinner than 0.1 is recorded as 0.1, for instance 0.04; a thickness
            // of exactly 0 stays 0.
            if (thickness > 0.0f && thickness < 0.1f)
                thickness = 0.1f;
        }
        backgroundStrokeThickness = thickness;
        backgroundRoundedCornersSize = mBackground->GetCornerRadius();
    } else {
        backgroundMargin = 0;
    }
    DeclarativeUI::SmartComponent& zoneParent = mBackground != nullptr ? *mBackground : *this;
    const uint32_t positions = std::min(srcLimit, kMaxPositions);
    // Child names count from 1 and the lists from 0. A number without a child is skipped and
    // leaves no gap, so "Amount 1" and "Amount 3" alone end up at 0 and 1.
    for (uint32_t k = 1; k <= positions; ++k) {
        const std::string suffix = std::to_string(k);
        if (auto* amount = dynamic_cast<SoftKnob*>(FindChild(n + " Amount " + suffix, true))) {
            mAmountKnobs.push_back(amount);
            amount->AddListener(this);
        }
        // Each sidechain knob brings its own drop zone, which keeps these two lists equally long.
        if (auto* sidechain = dynamic_cast<SoftKnob*>(FindChild(n + " Sidechain " + suffix, true))) {
            mSidechainKnobs.push_back(sidechain);
            sidechain->AddListener(this);
            auto zone = std::make_unique<SidechainDropZone>(n + "Drop Amount " + suffix, this, sidechainKnobSize,
                                                            sidechainZoneBackgroundColour, &sourceColours);
            // The bounds cover an amount knob with a sidechain knob below it: sizes 60 and 30 at
            // scale 2 give 120 x 180. They must be set before setVisible(true), which places the
            // circle from the zone's current size.
            zone->setBounds(0, 0, static_cast<int>(s * static_cast<float>(knobSize)),
                            static_cast<int>(s * static_cast<float>(knobSize + sidechainKnobSize)));
            zone->SetContext(GetContext());
            zone->setVisible(true);
            zoneParent.addChildComponent(*zone);
            // The cast is exact because the returned child is the zone that has just been handed
            // over. The parent owns it; mDropZones only refers to it.
            mDropZones.push_back(static_cast<SidechainDropZone*>(zoneParent.AddSmartChild(std::move(zone))));
        }
        if (auto* placeholder = FindChild(n + " Fixed Modulation Placeholder " + suffix, true))
            mPlaceholders.push_back(placeholder);
    }
}

// Tells whether one index may be used in the three lists alike. An editor with amount knobs but no
// sidechain knobs gives false, and the code for the drop zones is then skipped.
bool SourceEditorBase::AreKnobListsConsistent() const
{
    return mAmountKnobs.size() == mSidechainKnobs.size() && mSidechainKnobs.size() == mDropZones.size();
}

juce::Colour SourceEditorBase::SourceColour(uint8_t source) const
{
    // A source outside the colour list (a stored selector with more items than sources) shows in blue.
    return source < sourceColours.size() ? sourceColours[source] : juce::Colour(0xff0000ffu);
}

bool SourceEditorBase::IsBipolar(uint8_t source) const
{
    return source < bipolarSources.size() && bipolarSources[source];
}

// --- the assignment list ------------------------------------------------------------

void SourceEditorBase::RebuildAssignmentList()
{
    // The entries are rebuilt from scratch, so an index or reference into the old list must not be
    // used afterwards without a new check.
    mDisplayed.clear();
    std::vector<ModulationAssignment> assignments = GetDestinationAssignments(mOwnerIndex);
    // One knob per assignment: what does not fit the knob list is not shown.
    if (assignments.size() > mAmountKnobs.size())
        assignments.resize(mAmountKnobs.size());
    for (const ModulationAssignment& a : assignments) {
        DisplayedAssignment d;
        d.amountParamId = a.amountParamId;
        d.secondParamId = a.secondParamId;
        d.sidechainSourceIndex = a.sidechainSourceIndex;
        d.sidechainAmountParamId = a.sidechainAmountParamId;
        d.sidechainSecondParamId = a.sidechainSecondParamId;
        d.hasSidechain = a.hasSidechain;
        d.sourceIndex = a.sourceIndex;
        d.sourceColour = SourceColour(a.sourceIndex);
        // Without a sidechain the index holds no meaningful source, so the colour is not looked up
        // but set to the same blue that SourceColour() uses for an unknown source.
        d.sidechainColour = a.hasSidechain ? SourceColour(a.sidechainSourceIndex) : juce::Colour(0xff0000ffu);
        d.pending = mPendingAssignment && *mPendingAssignment == a.amountParamId;
        d.sidechainDropParameter = a.sidechainDropParameter;
        mDisplayed.push_back(d);
    }
    // The list was cut to the number of amount knobs, and consistent lists have as many zones as
    // knobs, so k is always a valid zone index.
    if (AreKnobListsConsistent())
        for (std::size_t k = 0; k < mDisplayed.size(); ++k)
            mDropZones[k]->mSidechainDropParameter = mDisplayed[k].sidechainDropParameter;
}

// Refuses a source that is already listed. The answer rests on mDisplayed: it is as recent as the
// last RebuildAssignmentList() and does not see assignments that were cut for lack of knobs.
bool SourceEditorBase::CanAssignSource(uint8_t source)
{
    return std::none_of(mDisplayed.begin(), mDisplayed.end(),
                        [source](const DisplayedAssignment& d) { return d.sourceIndex == source; });
}

std::string SourceEditorBase::GetSourceTooltip(uint8_t source, int /*destination*/, int /*amountParamId*/)
{
    return source < sourceTooltips.size() ? sourceTooltips[source] : std::string();
}

// --- visibility ---------------------------------------------------------------------

void SourceEditorBase::setVisible(bool visible)
{
    // Reports each source, not just the listed ones, so that receivers also switch off those no
    // longer edited. With 3 sources and only source 2 assigned, showing emits (0, 0), (0, 1), (1,
    // 2), and hiding emits 0 for the three of them.
    for (uint32_t s = 0; s < nbSrc; ++s) {
        const bool edited = visible && std::any_of(mDisplayed.begin(), mDisplayed.end(), [s](const DisplayedAssignment& d) {
                                return d.sourceIndex == s;
                            });
        DeclarativeUI::EmitOwnedSignal(mSrcIsEdited, edited ? 1 : 0, static_cast<int>(s));
    }
    IModulationEditor::setVisible(visible);
}

void SourceEditorBase::Close()
{
    // The base class closes first. The drag flags are reset before the early return, so they are
    // cleared for editors without sidechain knobs as well.
    IModulationEditor::Close();
    mDragOverDestination = false;
    mDragOverEditor = false;
    if (mSidechainKnobs.empty() || mOwner == nullptr)
        return;
    for (const DisplayedAssignment d : mDisplayed)
        if (d.hasSidechain)
            ClearUnusedSidechain(d.sourceIndex, mOwnerIndex, d.sidechainDropParameter);
}

void SourceEditorBase::ShowSidechainDropZones(bool show)
{
    // Recorded before the early return, so the drag state is right even when there is no zone to
    // show.
    mDragOverEditor = show;
    if (!AreKnobListsConsistent() || mDisplayed.empty())
        return;
    for (std::size_t i = 0; i < mDisplayed.size() && i < mDropZones.size(); ++i) {
        mDropZones[i]->setVisible(show);
        // The knobs get their colours back on hiding as well as on showing. Knob i exists here
        // because the three lists were found equally long above.
        for (auto [knob, colour] : {std::pair{mAmountKnobs[i], mDisplayed[i].sourceColour},
                                    std::pair{mSidechainKnobs[i], mDisplayed[i].sidechainColour}}) {
            knob->Background().SetColour(colour);
            knob->Border().SetColour(colour);
        }
    }
}

// --- hovering -----------------------------------------------------------------------

void SourceEditorBase::MouseEnteredGroup(const juce::MouseEvent& e)
{
    IModulationEditor::MouseEnteredGroup(e);
    // The report waits for the delay; MouseExitedGroup() stops this timer, so a pointer that
    // merely crosses the editor does not announce a hover.
    startTimer(kEnteredTimer, kHoverDelayMs);
}

void SourceEditorBase::MouseExitedGroup(const juce::MouseEvent& e)
{
    IModulationEditor::MouseExitedGroup(e);
    stopTimer(kEnteredTimer);
    startTimer(kExitedTimer, kHoverDelayMs);
    // Leaving the editor is also a moment to drop sidechains that were opened but not used, as
    // Close() does.
    for (const DisplayedAssignment d : mDisplayed)
        if (d.hasSidechain)
            ClearUnusedSidechain(d.sourceIndex, mOwnerIndex, d.sidechainDropParameter);
}

void SourceEditorBase::ReportHoveredSources()
{
    // Sends a 0 for the other sources too, which clears marks from the previous hover. With 4
    // sources, hovered source 1 and sidechain source 3, the values are 0, 1, 0, 1.
    const uint32_t count = std::min(srcLimit, kMaxPositions);
    for (uint32_t s = 0; s < count; ++s) {
        const bool assigned = s == mHoveredSource || (mHoveredSidechainSource && s == *mHoveredSidechainSource);
        DeclarativeUI::EmitOwnedSignal(mSrcAssignedToCurrentDst, assigned ? 1 : 0, static_cast<int>(s));
    }
}

void SourceEditorBase::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (mOwner == nullptr || mDisplayed.empty())
        return;
    // The component is matched by its place in the knob lists. A knob beyond the last entry shows
    // no assignment and is ignored.
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < mDisplayed.size() && !found; ++i) {
        const bool amount = i < mAmountKnobs.size() && mAmountKnobs[i] == component;
        const bool sidechain = i < mSidechainKnobs.size() && mSidechainKnobs[i] == component;
        if (amount || sidechain)
            found = i;
    }
    if (!found)
        return;
    // Only the destination's displays wait for this timer; the signals below go out at once.
    startTimer(kKnobHoverTimer, kHoverDelayMs);
    const DisplayedAssignment& entry = mDisplayed[*found];
    // An index is kept instead of a pointer because the list may be rebuilt before the timer
    // fires. It fits 8 bits, as there are at most 256 amount knobs.
    mHoveredEntry = static_cast<uint8_t>(*found);
    mHoveredSource = entry.sourceIndex;
    mHoveredSidechainSource = !mSidechainKnobs.empty() && entry.hasSidechain
                                  ? std::optional<uint8_t>(entry.sidechainSourceIndex)
                                  : std::nullopt;
    ReportHoveredSources();
    DeclarativeUI::EmitOwnedSignal(mOneAmountIsHovered, 1);
    DeclarativeUI::EmitOwnedSignal(mEditedModAmountId, static_cast<int>(entry.amountParamId), mOwnerIndex);
    DeclarativeUI::EmitOwnedSignal(mEditedModAmountDestId, 1, mOwnerIndex);
    DeclarativeUI::EmitOwnedSignal(mEditedModAmountSrc, static_cast<int>(entry.sourceIndex));
}

void SourceEditorBase::onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    DeclarativeUI::EmitOwnedSignal(mEditedModAmountDestId, 0, mOwnerIndex);
    ResetOwnerModulationDisplays();
    // Without this, a timer still running would switch the displays on again after the pointer has
    // left the knob.
    stopTimer(kKnobHoverTimer);
    mHoveredEntry.reset();
    mHoveredSidechainSource.reset();
}

void SourceEditorBase::timerCallback(int id)
{
    // These two belong to the base class, which also decides when to stop them; hence the return
    // before stopTimer().
    if (id == kOpenTimer || id == kCloseTimer) {
        IModulationEditor::timerCallback(id);
        return;
    }
    // JUCE timers repeat until stopped, so this makes each of the three fire once per start.
    stopTimer(id);
    if (id == kEnteredTimer) {
        ReportHoveredSources();
        DeclarativeUI::EmitOwnedSignal(mOneAmountIsHovered, 1);
    } else if (id == kExitedTimer) {
        DeclarativeUI::EmitOwnedSignal(mOneAmountIsHovered, 0);
    } else if (id == kKnobHoverTimer && mHoveredEntry && *mHoveredEntry < mDisplayed.size()) {
        ShowOwnerModulationDisplays(mDisplayed[*mHoveredEntry]);
    }
}

// --- the destination's modulation displays ----------------------------------------------

void SourceEditorBase::ShowOnDisplays(ModulationDragDest& destination, uint8_t source, juce::Colour colour,
                                      int32_t amountParamId, std::optional<int32_t> secondParamId)
{
    for (WithModulationDisplay* display : destination.GetModulationDisplays()) {
        ISlider& slider = display->GetSlider();
        // The display's slider is pointed at the assignment's parameter first and activated last,
        // so it does not become active with the values of the assignment shown before.
        slider.SetParamIdForIndex(display->mAmountParamIndex, static_cast<DeclarativeUI::ParamId>(amountParamId),
                                  true);
        // A negative index means that this display has no entry for an activation parameter; the
        // second id is then left unused.
        if (secondParamId && display->mActivatedParamIndex >= 0)
            slider.SetParamIdForIndex(display->mActivatedParamIndex,
                                      static_cast<DeclarativeUI::ParamId>(*secondParamId), true);
        display->mModColour = colour;
        display->mAmountBipolar = IsBipolar(source);
        display->SetModulationActive(true);
    }
}

void SourceEditorBase::ShowOwnerModulationDisplays(const DisplayedAssignment& assignment)
{
    // The cast gives null for no owner and for an owner that is no modulation destination; nothing
    // is shown in either case.
    if (auto* destination = dynamic_cast<ModulationDragDest*>(mOwner))
        ShowOnDisplays(*destination, assignment.sourceIndex, assignment.sourceColour, assignment.amountParamId,
                       assignment.secondParamId);
}

void SourceEditorBase::ResetOwnerModulationDisplays()
{
    if (auto* destination = dynamic_cast<ModulationDragDest*>(mOwner))
        destination->ResetModulationDisplays();
}

// Several components may be registered under one destination index, and each of them shows the
// modulation. An index without registration is ignored.
void SourceEditorBase::ShowModulationOnDestination(int destination, uint8_t source, int32_t amountParamId)
{
    const auto found = mDestinationsByIndex.find(destination);
    if (found == mDestinationsByIndex.end())
        return;
    for (ModulationDragDest* registered : found->second)
        ShowOnDisplays(*registered, source, SourceColour(source), amountParamId, amountParamId);
}

// The counterpart of ShowModulationOnDestination(): it resets the same registered components,
// whichever source they were showing.
void SourceEditorBase::ResetModulationOnDestination(int destination)
{
    const auto found = mDestinationsByIndex.find(destination);
    if (found == mDestinationsByIndex.end())
        return;
    for (ModulationDragDest* registered : found->second)
        registered->ResetModulationDisplays();
}

// --- the editor as a drag target --------------------------------------------------------

bool SourceEditorBase::isInterestedInDragSource(const SourceDetails& details)
{
    return DraggedSource(details) != nullptr;
}

void SourceEditorBase::itemDragExit(const SourceDetails& details)
{
    IDragSource* source = DraggedSource(details);
    if (source == nullptr)
        return;
    // A drop zone is a drag target of its own, so JUCE also reports an exit here when the drag
    // moves from the editor onto a zone. The position is therefore checked, and an editor still
    // under the drag stays as it is.
    const bool overOwner = mOwner != nullptr && source->IsDraggedOver(mOwner->GetComponent());
    const bool overEditor = source->IsDraggedOver(this);
    if (overEditor)
        return;
    // Back over the destination the editor stays open and shows its current assignments; anywhere
    // else it closes, which also clears the drag flags and unused sidechains.
    if (overOwner) {
        mDragOverEditor = false;
        RefreshView();
    } else {
        Close();
    }
}

void SourceEditorBase::itemDropped(const SourceDetails&)
{
    // Hiding the zones clears mDragOverEditor as well, so just the flag for the destination is
    // left to reset.
    ShowSidechainDropZones(false);
    mDragOverDestination = false;
}

} // namespace Ondrel::JuceOndrelLib
