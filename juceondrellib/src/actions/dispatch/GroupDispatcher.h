#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// "group_dispatcher": nodes, each backed by a discrete parameter whose index
// is its group (0 none, 1-4), are clicked into the current group or out of
// it; the node's components show the group on their border (solid in the
// group's colour, dashed grey when in none). Counts the members of each
// group and tells when one becomes empty or non-empty. Message thread only.
class GroupDispatcher : public DeclarativeUI::ISmartComponentListener,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::Signals,
                        public DeclarativeUI::Slots {
public:
    static constexpr int kGroupCount = 5;
    static constexpr std::array<uint32_t, kGroupCount> kGroupColours{0xFF5E5E62u, 0xFF28C897u, 0xFFEC9CF9u,
                                                                     0xFF46C6F5u, 0xFFFF9187u};
    static constexpr uint32_t kEditFreeColour = 0xFFFFFFFFu;

    using Node = std::pair<unsigned int, std::vector<DeclarativeUI::SmartComponent*>>;

    static GroupDispatcher* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                   DeclarativeUI::SShared& shared);

    GroupDispatcher(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    std::vector<unsigned int> paramIds, std::vector<Node> nodes);
    ~GroupDispatcher() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // A click on a node's component (by name: the first node listing that name).
    void Click(const DeclarativeUI::SmartComponent& component);
    void RecountGroups();
    void ClearGroupMembers(int group);
    void ApplyGroupDisplay();

    const std::array<int32_t, kGroupCount>& GetGroupCounts() const { return mGroupCounts; }
    int32_t GetCurrentGroup() const { return mCurrentGroup; }
    bool GetEditMode() const { return mEditMode; }

private:
    void RegisterSlotsAndSignals();
    // The node's group; an index above 4 counts as no group.
    int GroupOf(std::size_t nodeIndex) const;
    DeclarativeUI::IParameterController* ControllerOf(std::size_t nodeIndex) const;
    void SetBorder(DeclarativeUI::SmartComponent& component, uint32_t colour, float dash) const;
    void SetDash(DeclarativeUI::SmartComponent& component, float dash) const;
    uint32_t FreeColour() const { return mEditMode ? kEditFreeColour : kGroupColours[0]; }

    std::vector<Node> mNodes;
    std::array<int32_t, kGroupCount> mGroupCounts{};
    int32_t mCurrentGroup = 0;
    bool mEditMode = false;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mGroupChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mSelectGroup;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mGroupIsEmpty;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mGroupIsNonEmpty;
    float mMemberDashLength = -1.0f;
    float mFreeDashLength = 2.0f;
};

} // namespace Ondrel::JuceOndrelLib
