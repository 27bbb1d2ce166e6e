#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "widgets/modulation/DisplayedAssignment.h"
#include "widgets/modulation/IModulationEditor.h"
#include "widgets/modulation/ModulationAssignment.h"
#include "widgets/modulation/SourceEditorAttributes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class ModulationDragDest;
class SidechainDropZone;
class SoftKnob;

// The pop-up over a modulation destination: one amount knob (declared as
// the children N + " Amount " + k) per source assigned to the destination,
// in the source's colour, with an optional sidechain knob under it, laid out
// in centred rows on an optional background and placed next to the
// destination. While a source is dragged onto the destination it previews
// the new assignment and offers a drop zone under every amount for a
// sidechain. The assignments live in plug-in parameters: subclasses read and
// write them. Timers 2 to 4 (100 ms, one-shot) report hovering. Message
// thread only.
class SourceEditorBase : public IModulationEditor,
                         public SourceEditorAttributes,
                         public DeclarativeUI::ISmartComponentListener,
                         public juce::DragAndDropTarget {
public:
    static constexpr int kEnteredTimer = 2;
    static constexpr int kExitedTimer = 3;
    static constexpr int kKnobHoverTimer = 4;
    static constexpr int kHoverDelayMs = 100;
    // What an assignment request did: the parameter it wrote, and whether it wrote.
    struct AssignResult {
        int32_t paramId = 0;
        bool done = false;
    };

    SourceEditorBase(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared);
    ~SourceEditorBase() override;

    // Emits "SrcIsEdited" for every source, then shows or hides.
    void setVisible(bool visible) override;
    // Finds the background, the knobs and the placeholders; makes the drop zones.
    void UpdateAfterChildrenLoading() override;
    // Hides, leaves the drag state and clears sidechains left without amount.
    void Close() override;
    void timerCallback(int id) override;
    void MouseEnteredGroup(const juce::MouseEvent& e) override;
    void MouseExitedGroup(const juce::MouseEvent& e) override;
    void RefreshView() override;

    // --- the storage, in the subclasses ---------------------------------------
    virtual std::vector<ModulationAssignment> GetDestinationAssignments(int destination) = 0;
    virtual bool IsAssignmentActive(uint8_t /*source*/, int /*destination*/) { return true; }
    // True when no displayed assignment has this source.
    virtual bool CanAssignSource(uint8_t source);
    virtual std::string GetSourceTooltip(uint8_t source, int destination, int amountParamId);
    virtual bool IsSidechainActive(uint8_t /*source*/, int /*destination*/) { return true; }
    virtual AssignResult AssignSource(uint8_t source, int destination) = 0;
    virtual AssignResult AssignSidechain(uint8_t source, int destination, uint8_t sidechainSource,
                                         std::optional<int32_t> dropParameter) = 0;
    virtual void RemoveAssignment(int32_t parameterId) = 0;
    virtual void ClearSidechain(int32_t parameterId, std::optional<int32_t> dropParameter) = 0;
    // Removes a sidechain without amount, or on an assignment without amount.
    virtual void ClearUnusedSidechain(uint8_t source, int destination, std::optional<int32_t> dropParameter) = 0;
    // The assignment on the owner's modulation displays (when the owner is a drop destination).
    virtual void ShowOwnerModulationDisplays(const DisplayedAssignment& assignment);
    virtual void ResetOwnerModulationDisplays();

    // --- the knobs' listener and the drag target -------------------------------
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    // --- for the drop destinations and drop zones ------------------------------
    void RebuildAssignmentList();
    void ShowSidechainDropZones(bool show);
    void ShowModulationOnDestination(int destination, uint8_t source, int32_t amountParamId);
    void ResetModulationOnDestination(int destination);
    // Amount knobs, sidechain knobs and drop zones in equal numbers: only then
    // are drop zones offered and the drag preview laid out.
    bool AreKnobListsConsistent() const;

    const std::vector<SoftKnob*>& GetAmountKnobs() const { return mAmountKnobs; }
    const std::vector<SoftKnob*>& GetSidechainKnobs() const { return mSidechainKnobs; }
    const std::vector<SidechainDropZone*>& GetDropZones() const { return mDropZones; }
    DeclarativeUI::SmartComponent* GetBackground() const { return mBackground; }

    std::vector<DisplayedAssignment> mDisplayed;
    std::optional<int32_t> mPendingAssignment;
    std::optional<int32_t> mPendingSidechain;
    std::optional<uint8_t> mHoveredEntry;
    bool mDragOverDestination = false;
    bool mDragOverEditor = false;
    uint8_t mHoveredSource = 0;
    std::optional<uint8_t> mHoveredSidechainSource{uint8_t{0}};
    uint8_t mDraggedSource = 0;
    // Registered by the drop destinations once the whole GUI is built.
    std::map<int, std::vector<ModulationDragDest*>> mDestinationsByIndex;
    // Set by a subclass to keep RefreshView from rebuilding.
    bool mSuspendedBySelection = false;

private:
    struct Layout;
    // The positions of the displayed assignments (and visible placeholders) in rows.
    void PlaceRows(const Layout& layout, const std::vector<DeclarativeUI::SmartComponent*>& placeholders);
    void PlacePreview(const Layout& layout);
    // Places entry i's knobs at (x, y); false when it is shown dimmed.
    bool PlaceEntry(std::size_t i, int x, int y, const Layout& layout);
    void PlaceDropZone(SidechainDropZone& zone, const DisplayedAssignment& entry, int x, int y);
    void PlaceEditor(const Layout& layout);
    void PlaceBackground(const Layout& layout);
    void ReportHoveredSources();
    void ShowOnDisplays(ModulationDragDest& destination, uint8_t source, juce::Colour colour, int32_t amountParamId,
                        std::optional<int32_t> secondParamId);
    juce::Colour SourceColour(uint8_t source) const;
    bool IsBipolar(uint8_t source) const;

    std::vector<SidechainDropZone*> mDropZones;
    std::vector<SoftKnob*> mAmountKnobs;
    std::vector<SoftKnob*> mSidechainKnobs;
    std::vector<DeclarativeUI::SmartComponent*> mPlaceholders;
    DeclarativeUI::SmartComponent* mBackground = nullptr;

    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mSrcAssignedToCurrentDst;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mOneAmountIsHovered;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mSrcIsEdited;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mEditedModAmountId;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mEditedModAmountDestId;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mEditedModAmountSrc;
};

} // namespace Ondrel::JuceOndrelLib
