#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"
#include "actions/dispatch/SignalDispatcher.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class ButtonControlled;
class ModulationManagerDest;

namespace DeclarativeUI {
class SShared;
class SmartComponent;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// The records of a modulation manager's declaration. Components are not owned:
// they belong to the GUI tree.
struct ModSourceTitle {
    std::size_t src;
    ButtonControlled* button;
    int32_t group;
};
struct ModSourceAmount {
    std::size_t src;
    DeclarativeUI::SmartComponent* component;
    DeclarativeUI::IViewControlled* view;
};
struct ModSourceView {
    std::size_t src;
    DeclarativeUI::IViewControlled* view;
};
struct ModSourceSidechainAmount {
    std::size_t src;
    DeclarativeUI::IViewControlled* view;
    int32_t paramIndex;
};
struct ModSourceGroupRestriction {
    std::size_t src;
    std::vector<int32_t> groups;
};
struct ModMiscComponent {
    int32_t group;
    DeclarativeUI::SmartComponent* component;
};
struct ModDestTitle {
    std::size_t dest;
    DeclarativeUI::SmartComponent* component;
    DeclarativeUI::IViewControlled* view;
    ModulationManagerDest* modDest;
    bool onlyOneSrc = false;
    std::array<int32_t, 3> groups{0, 0, 0};
};
struct ModDestSelect {
    std::size_t dest;
    DeclarativeUI::SmartComponent* component;
};

struct ModulationManagerAttributes {
    static constexpr uint32_t kUnsetColour = 0x00FFFFFFu; // transparentwhite

    bool hoverOnSrc = false;
    bool signalAssignedToDst = false;
    // Lists in declaration order: element addresses stay valid when others are erased.
    std::list<ModDestTitle> destTitles;
    std::list<ModDestSelect> destSelects;
    std::vector<ModDestTitle*> destTable; // one title per destination, filled at construction
    std::vector<ModSourceTitle> srcTitles;
    std::vector<ModSourceAmount> amounts;
    std::vector<ModSourceView> sidechains;
    std::vector<ModSourceSidechainAmount> sidechainAmounts;
    std::vector<ModSourceView> activateds;
    std::vector<ModSourceGroupRestriction> groupRestrictions;
    std::vector<ModMiscComponent> miscComponents;
    std::size_t nbDest = 0;
    std::size_t nbSrc = 0;
    uint32_t assignedColour = kUnsetColour;
    uint32_t defaultColour = kUnsetColour;
    bool coloursSet = false;
    bool allowRmPopup = false;
};

// "modulationmanager": the panel's modulation editing over a source x
// destination matrix of parameters and two selectors (current source, current
// destination). With a source selected every destination widget shows that
// source's amount on itself; with a destination selected every source's amount
// knob shows its amount on that destination and the source titles are coloured
// by assignment. Hovering previews, a destination's menu removes or mutes its
// modulations, and declared slots and signals address groups of members.
// Message thread only.
class ModulationManager : public ModulationManagerAttributes,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::IViewControlledWithParamList,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public juce::MultiTimer {
public:
    enum Role { kAmount, kCurrentSrc, kCurrentDest, kActivated, kDestAssigned, kSidechain, kSidechainAmount,
                kSidechainActivated, kRoleCount };
    enum TimerId { kSrcFocusTimer = 0, kDestHoverTimer = 1, kAmountHoverTimer = 2 };
    static constexpr int kTimerMs = 50;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    enum class SlotType { Void, Int, String };

    // Owned by the caller (the builder's action list); errors throw Ondrel::CException.
    static ModulationManager* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                     DeclarativeUI::SShared& shared);
    ModulationManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                      DeclarativeUI::ParamAttributesWithExpectedNames parameters,
                      ModulationManagerAttributes attributes);
    ~ModulationManager() override;
    ModulationManager(const ModulationManager&) = delete;
    ModulationManager& operator=(const ModulationManager&) = delete;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void timerCallback(int timerId) override;

    // The element of (src, dest) of a matrix role based at base; -1 for an absent role or (logged) out of range.
    int32_t GetMatrixParamId(int32_t base, std::size_t src, std::size_t dest) const;
    // A selector's value against its item count: the selected index, kNone for none.
    static std::size_t SelectorIndex(float value, int itemCount);

    void UpdateDestsWithSrc(std::size_t src, std::size_t destFilter);
    void UpdateSrcsWithDest(std::size_t dest);
    bool IsSrcAllowedForDest(std::size_t src, const ModDestTitle& title);
    void NotifySrcsAssignedToDest(std::size_t dest, float neutral);
    float GetAmountValue(std::size_t src, std::size_t dest);

    void AddSlotToTransfer(const std::string& title, const std::vector<int32_t>& groups, const std::string& slot,
                           SlotType type);
    void AddSignalToTransfer(const std::string& title, const std::vector<int32_t>& groups, const std::string& signal,
                             SlotType type, const std::string& combine);

    std::size_t GetCurrentSrc() const { return mCurrentSrc; }
    std::size_t GetCurrentDest() const { return mCurrentDest; }
    std::size_t GetHoveredSrc() const { return mHoveredSrc; }
    std::size_t GetHoveredDest() const { return mHoveredDest; }
    const std::deque<DeclarativeUI::SignalDispatcher>& GetDispatchers() const { return mDispatchers; }

private:
    static void AddAllSrcAndDst(rapidxml::xml_node<char>* node, ModulationManagerAttributes& attributes,
                                const std::string& name, DeclarativeUI::SShared& shared);
    static void AddSrc(rapidxml::xml_node<char>* node, ModulationManagerAttributes& attributes,
                       const std::string& name, DeclarativeUI::SShared& shared);
    static void AddDest(rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                        ModulationManagerAttributes& attributes, std::size_t index);
    static void AddMisc(rapidxml::xml_node<char>* node, ModulationManagerAttributes& attributes,
                        DeclarativeUI::SShared& shared);
    void ReadTransfers(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    void CheckDeclaration();
    void RegisterSignalsAndSlots();
    void WireComponents();
    void OnSrcAmountChanged(int paramId, float value);
    void OnSidechainChanged(int32_t first, int paramId);
    void LockSrc(int src, int locked);
    void SetCurrentSrcHovered(int src);
    void EmitFocusedSrc(std::size_t src);
    void ColourSrcTitles(std::size_t src, bool assigned);
    // Rebinds the own entry of a role to the element and answers its controller (null for an absent role).
    DeclarativeUI::IParameterController* Element(Role role, int32_t base, std::size_t src, std::size_t dest);
    float NeutralOf(std::size_t dest) const;
    void SetSelector(Role role, float value);
    void ShowRemovalMenu(const ModDestSelect& select);
    void ApplyRemovalChoice(std::size_t dest, float neutral, const std::vector<std::size_t>& assigned, int result);
    void RemoveSrcFromDest(std::size_t src, std::size_t dest, float neutral);
    std::vector<DeclarativeUI::SmartComponent*> GroupMembers(const std::vector<int32_t>& groups) const;
    std::vector<std::size_t> AssignedSrcs(std::size_t dest, float neutral);
    DeclarativeUI::ParamId RoleId(Role role) const;
    bool HasRole(Role role) const { return RoleId(role) != DeclarativeUI::kNoParamId; }

    int32_t mFirstAmount = -1;
    int32_t mFirstActivated = -1;
    int32_t mFirstSidechain = -1;
    int32_t mFirstSidechainAmount = -1;
    DeclarativeUI::ParamId mCurrentSrcId = DeclarativeUI::kNoParamId;
    DeclarativeUI::ParamId mCurrentDestId = DeclarativeUI::kNoParamId;
    std::size_t mHoveredSrc = kNone;
    std::size_t mExternallyHoveredSrc = kNone;
    std::size_t mHoveredDest = kNone;
    std::size_t mCurrentSrc = kNone;
    std::size_t mCurrentDest = kNone;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mFocusedSrcSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mHoveredDestSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mSrcAssignedSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mAtLeastOneAssignedSignal;
    // Never moves its elements: the slots of each dispatcher call into it.
    std::deque<DeclarativeUI::SignalDispatcher> mDispatchers;
    std::unordered_map<std::string, std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>>> mTransferSignals;
    std::vector<uint8_t> mSrcLocks;
    bool mRestrictionsActive = false;
    // Menu callbacks hold a weak copy: a menu that outlives the manager does nothing.
    std::shared_ptr<ModulationManager*> mAlive;
};

} // namespace Ondrel::JuceOndrelLib
