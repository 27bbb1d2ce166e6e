/*
 * Lets the user hear and see a sidechain while the drag is still running, by having the editor
 * write it as soon as the drag enters. What has to be undone is remembered in the editor's
 * mPendingSidechain: entering sets it, leaving clears the assignment it names, and dropping just
 * forgets it. An amount that already had a sidechain is therefore not touched by a drag that
 * passes through.
 */
#include "widgets/modulation/SidechainDropZone.h"

#include "widgets/modulation/IDragSource.h"
#include "widgets/modulation/SourceEditorBase.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {

// Null when the dragged component has been deleted meanwhile (JUCE holds it weakly) or is no
// modulation source.
IDragSource* DraggedSource(const juce::DragAndDropTarget::SourceDetails& details)
{
    return dynamic_cast<IDragSource*>(details.sourceComponent.get());
}

} // namespace

SidechainDropZone::SidechainDropZone(const std::string& name, SourceEditorBase* owner, int size, juce::Colour colour,
                                     const std::vector<juce::Colour>* sourceColours)
    : SmartComponent(name), mOwner(owner), mSize(size), mColour(colour), mSourceColours(sourceColours)
{
    auto circle = std::make_unique<SmartComponent>(name + " Zone");
    circle->setVisible(true);
    // The circle is attached while the local pointer still owns it; AddSmartChild() then takes it
    // over and mCircle only refers to it.
    addChildComponent(*circle);
    mCircle = AddSmartChild(std::move(circle));
}

void SidechainDropZone::setVisible(bool visible)
{
    SmartComponent::setVisible(visible);
    if (!visible)
        return;
    // Lengths go to the drawable scaled: it keeps them divided by its context's scale.
    const float s = static_cast<float>(mSize) * GetScale();
    // Set again on each showing, so that a tint left by an earlier drag does not stay.
    mCircle->Background().SetColour(mColour);
    mCircle->SetCornerFlags(ADrawable::kAllSides);
    mCircle->SetCornerRadius(0.5f * s);
    mCircle->Border().SetThickness(0.05f * s);
    mCircle->Border().SetColour(mColour);
    mCircle->SetBorderShown(true);
    // Size 30 at scale 2 gives s = 60: in a zone of 120 x 180 the circle lies at (30, 120).
    mCircle->setBounds(static_cast<int>((static_cast<float>(getWidth()) - s) * 0.5f),
                       static_cast<int>(static_cast<float>(getHeight()) - s), static_cast<int>(s),
                       static_cast<int>(s));
}

bool SidechainDropZone::isInterestedInDragSource(const SourceDetails& details)
{
    return DraggedSource(details) != nullptr;
}

void SidechainDropZone::itemDragEnter(const SourceDetails& details)
{
    IDragSource* source = DraggedSource(details);
    if (source == nullptr || mOwner == nullptr)
        return;
    const uint8_t dragged = source->GetSourceIndex();
    const auto& entries = mOwner->mDisplayed;
    // A zone without a drop parameter accepts any sidechain of its source as a match; with one,
    // the parameter must match too.
    const bool alreadyHasSidechain = std::any_of(entries.begin(), entries.end(), [this](const DisplayedAssignment& e) {
        return e.sourceIndex == mSourceIndex && e.hasSidechain &&
               (!mSidechainDropParameter || e.sidechainDropParameter == mSidechainDropParameter);
    });
    if (!alreadyHasSidechain) {
        mOwner->mDraggedSource = mSourceIndex;
        const auto made = mOwner->AssignSidechain(mSourceIndex, mOwner->mOwnerIndex, dragged, mSidechainDropParameter);
        // Stays empty when the assignment failed, so that itemDragExit() has nothing to clear.
        mOwner->mPendingSidechain = made.done ? std::optional<int32_t>(made.paramId) : std::nullopt;
    }
    if (mSourceColours != nullptr && dragged < mSourceColours->size())
        mCircle->Background().SetColour(juce::Colour(((*mSourceColours)[dragged].getARGB() & 0x00ffffffu) | 0x80000000u));
}

void SidechainDropZone::itemDragExit(const SourceDetails&)
{
    if (mOwner == nullptr)
        return;
    if (mOwner->mPendingSidechain) {
        mOwner->ClearSidechain(*mOwner->mPendingSidechain, mSidechainDropParameter);
        mOwner->mPendingSidechain.reset();
    }
    mCircle->Background().SetColour(mColour);
}

void SidechainDropZone::itemDropped(const SourceDetails&)
{
    if (mOwner == nullptr)
        return;
    mOwner->RefreshView();
    mOwner->mDragOverDestination = false;
    mOwner->ShowSidechainDropZones(false);
    // From here on a drag exit can no longer undo the assignment.
    mOwner->mPendingSidechain.reset();
}

} // namespace Ondrel::JuceOndrelLib
