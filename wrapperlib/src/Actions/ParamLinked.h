#pragma once

#include "Actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// "param_linked": a group of parameters moving together, reversed members as
// the complement; an optional link parameter switches the linking, and in
// one-way mode only masters drive the group. Re-applied after preset loads.
class ParamLinked : public IParamAction {
public:
    struct LinkedParam {
        uint32_t mParamId;
        bool mReverse;
        bool mMaster;
    };

    ParamLinked(std::vector<LinkedParam> params, uint32_t linkParamId, bool unidirectional,
                BaseController* controller);

    // None when the node is for the multi-part host ("polyvane").
    static std::unique_ptr<ParamLinked> Create(const rapidxml::xml_node<char>& node, const std::string& tag,
                                               const ParamNameToId& nameToId, BaseController* controller,
                                               JuceOndrelLib::DeclarativeUI::SShared& shared);

    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;
    // Every member's current value through the links, as restored values.
    void ReapplyLinks();

    const std::vector<LinkedParam>& GetParams() const { return mParams; }

private:
    void Propagate(uint32_t id, const ParamValue& value, uint32_t source);
    void SwitchLink(const ParamValue& value, uint32_t source);
    const LinkedParam* FirstEntry(uint32_t id) const;

    uint32_t mLinkParamId;
    std::vector<LinkedParam> mParams;
    BaseController* mController;
    bool mLinkActive;
    // The member whose change is being propagated; none when idle (every id is a valid parameter id).
    std::optional<uint32_t> mBusyParamId;
    bool mUnidirectional;
};

} // namespace Ondrel::WrapperLib
