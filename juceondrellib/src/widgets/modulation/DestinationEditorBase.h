#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "widgets/modulation/DestinationAssignment.h"
#include "widgets/modulation/DestinationEditorAttributes.h"
#include "widgets/modulation/DestinationGroup.h"
#include "widgets/modulation/IModulationEditor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class SourceEditorBase;
class ZoomableComponent;

// The pop-up under a modulation source listing the destinations it
// modulates: one declared group per destination (N + " Dest <c> Container"
// with its Text, Amount bar, optional OffOn button and sidechain controls),
// filled for the current source and placed under it. Named groups of
// destinations ("content"/"dest-group") are reported as edited or hovered,
// and a linked source editor shows the hovered modulation on the
// destinations themselves. Subclasses read the storage. Message thread only.
class DestinationEditorBase : public IModulationEditor,
                              public DeclarativeUI::ISmartComponentListener,
                              public DestinationEditorAttributes {
public:
    // Throws when "dest-names" gives fewer names than "nb-dest".
    DestinationEditorBase(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared);
    ~DestinationEditorBase() override;

    // Shown: reports the rows as edited; hidden: every destination and group as not edited.
    void setVisible(bool visible) override;
    // Finds the groups (throws for a group without Text or Amount, and when
    // the number of destination names differs from "nb-dest").
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void RefreshView() override;

    virtual std::vector<DestinationAssignment> GetSourceAssignments(int source) = 0;
    // The parameter of the source's on/off button; -1 for none.
    virtual int32_t GetSourceOnOffParamId(int source) = 0;

    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    const std::vector<DestinationGroup>& GetGroups() const { return mGroups; }
    const std::vector<DestinationAssignment>& GetCurrentAssignments() const { return mCurrent; }
    const std::map<uint8_t, std::string>& GetGroupNames() const { return mGroupNames; }
    const std::map<int, std::set<uint8_t>>& GetGroupsOfDestinations() const { return mGroupsOfDestination; }
    SourceEditorBase* GetLinkedSourceEditor() const { return mLinkedSourceEditor; }

private:
    void BuildDestGroups(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    void UpdateSidechainColours(const DestinationGroup& group);
    void ReportAmountHover(DeclarativeUI::SmartComponent* component, bool hovered);
    void EmitGroupsOf(int destination, int edited);

    std::vector<DestinationAssignment> mCurrent;
    DeclarativeUI::IViewControlled* mSourceOnOff = nullptr;
    std::vector<DestinationGroup> mGroups;
    std::vector<ZoomableComponent*> mZoomables;
    SourceEditorBase* mLinkedSourceEditor = nullptr;
    std::map<uint8_t, std::string> mGroupNames;
    std::map<int, std::set<uint8_t>> mGroupsOfDestination;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mAmountIsHovered;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mDestIsEdited;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mGroupIsEdited;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mDestSwitchModId;
};

} // namespace Ondrel::JuceOndrelLib
