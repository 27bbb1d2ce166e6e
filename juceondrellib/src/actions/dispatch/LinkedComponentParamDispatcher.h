#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// "linkedcompparamdispatcher": a numbered family of parameters (prefix k
// suffix, k = 1 .. N) where one leads and the linked others follow its
// moves: by the same amount, keeping their offset, or taking its value,
// clamped to 0..1. The followers are written, or handed out through
// "lcpd_updateparam". Who leads and follows is told through
// "LinkedComponentParamDispatcherStatus". Message thread only.
class LinkedComponentParamDispatcher : public DeclarativeUI::ISmartComponentListener,
                                       public DeclarativeUI::IViewControlled,
                                       public DeclarativeUI::Signals,
                                       public DeclarativeUI::Slots {
public:
    enum UpdateMode { kWrite = 0, kSignal = 1 };
    enum Status { kUnlinked = 0, kFollower = 1, kLeader = 3 };

    static LinkedComponentParamDispatcher* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    LinkedComponentParamDispatcher(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   std::vector<unsigned int> paramIds, UpdateMode mode, bool absoluteLink,
                                   bool keepDiff);
    ~LinkedComponentParamDispatcher() override;

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void SetStatus(int index, int status);
    void LeaderChanged(int paramId, float value);

    std::optional<uint32_t> GetLeader() const { return leaderParamId; }
    const std::unordered_map<uint32_t, float>& GetFollowers() const { return followers; }

private:
    // The family member at index; none outside the family or for a name that named no parameter.
    std::optional<uint32_t> MemberAt(int index) const;
    float ValueOf(uint32_t id) const;

    std::optional<uint32_t> leaderParamId;
    std::unordered_map<uint32_t, float> followers;
    bool keepDiff;
    float lastLeaderValue = -1.0f;
    UpdateMode updateMode;
    bool absoluteLink;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, float)>> mUpdateParam;
};

} // namespace Ondrel::JuceOndrelLib
